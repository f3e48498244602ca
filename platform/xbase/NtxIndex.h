#pragma once
// NtxIndex: one Clipper NTX index file, the order layer under the cursor. It knows keys only
// as bytes of the header's key length; computing them from rows is the caller's. Keys compare
// by the collation weights (reversed for a descending index); entries of equal keys keep the
// order they were added in, so a build puts them in record order. It builds a file in one
// pass from sorted entries, inserts and removes entries, and moves cursors both ways. Pages
// are cached and dropped whenever the header shows that another open changed the file, and
// the file is opened again when a rebuild put a new one in its place.
// Locking and keeping the index in step with its table are the caller's. A damaged file or
// page is an XbaseError naming the file; no input makes it crash or loop.
//
// Header page (page 0, little endian):
// | offset | size | meaning                                                    |
// |--------|------|------------------------------------------------------------|
// | 0      | 2    | signature: 6, or 7 when a FOR condition follows (3: old)   |
// | 2      | 2    | version, raised by every change                            |
// | 4      | 4    | file offset of the root page                               |
// | 8      | 4    | file offset of the first free page (0: none)               |
// | 12     | 2    | item size: key length + 8                                  |
// | 14     | 2    | key length                                                 |
// | 16     | 2    | decimals of a numeric key                                  |
// | 18     | 2    | max keys per page                                          |
// | 20     | 2    | half of it (the least a page other than the root holds)    |
// | 22     | 256  | key expression, NUL terminated (text in code page 866)     |
// | 278    | 1    | unique flag                                                |
// | 280    | 1    | descending flag                                            |
// | 282    | 256  | FOR condition, NUL terminated                              |
// Key page (1024 bytes at a multiple of 1024):
// | offset | size       | meaning                                              |
// |--------|------------|------------------------------------------------------|
// | 0      | 2          | n, keys on the page                                  |
// | 2      | 2*(max+1)  | offsets within the page of items 0..max              |
// | ...    | item size  | item: 4 child page offset (0 in a leaf), 4 record    |
// |        |            | number, key bytes; item n holds only the last child  |
// A free page holds the offset of the next free page in its first 4 bytes.

#include "platform/xbase/FileIo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace melta::xbase {

class NtxIndex {
public:
    static constexpr int kPageSize = 1024;

    struct Header {
        QString keyExpression;
        QString forExpression;
        int keyLength = 0;
        int decimals = 0;
        bool unique = false;
        bool descending = false;
    };

    struct Entry {
        QByteArray key;
        std::uint32_t recNo = 0;
    };

    // A position in the index; stays usable across changes (it finds its entry again).
    class Cursor {
    public:
        bool atEnd() const { return atEnd_; }
        const QByteArray& key() const { return key_; }
        std::uint32_t recNo() const { return recNo_; }

    private:
        friend class NtxIndex;
        struct Step {
            std::uint32_t page;
            int slot;
        };
        std::vector<Step> stack_;
        std::uint64_t generation_ = 0;
        bool atEnd_ = true;
        QByteArray key_;
        std::uint32_t recNo_ = 0;
    };

    // Opens an existing file; throws XbaseError for a missing or damaged one.
    NtxIndex(const QString& path, bool writable);
    NtxIndex(const NtxIndex&) = delete;
    NtxIndex& operator=(const NtxIndex&) = delete;
    // Writes a version raise that is still held back (see setShared).
    ~NtxIndex();

    // Writes a new file of these entries (in any order; for a unique index the first of
    // equal keys in record order is kept). Key lengths must equal header.keyLength.
    static void build(const QString& path, const Header& header, std::vector<Entry> entries);
    // Max keys per page for a key length, as Clipper lays pages out.
    static int maxKeys(int keyLength);

    const QString& path() const { return path_; }
    const Header& header() const { return header_; }
    // Checks only the version in the file header on each call when shared is set. Not shared
    // (the table is open exclusively, so no other open reads the header meanwhile), a change
    // that leaves the root and the free list as they are holds its version raise back until
    // the next header write or the close; the pages are written at once as always.
    void setShared(bool shared);

    bool first(Cursor& cursor);
    bool last(Cursor& cursor);
    bool next(Cursor& cursor);
    bool prev(Cursor& cursor);
    // The first entry whose key, cut to the prefix's length, is not before prefix.
    bool seek(Cursor& cursor, QByteArrayView prefix);
    // The first entry whose key, cut to the prefix's length, comes after prefix.
    bool seekAfter(Cursor& cursor, QByteArrayView prefix);
    // The entry of exactly this key and record.
    bool find(Cursor& cursor, QByteArrayView key, std::uint32_t recNo);
    // <0, 0, >0 as key (cut to the prefix's length) comes before, with or after prefix in
    // this index's order.
    int comparePrefix(QByteArrayView key, QByteArrayView prefix) const;

    // False (nothing written) when the index is unique and holds the key already.
    bool insert(const QByteArray& key, std::uint32_t recNo);
    // False when the entry is not there.
    bool remove(const QByteArray& key, std::uint32_t recNo);

    struct Census {
        std::uint64_t keys = 0;
        std::uint32_t maxRecNo = 0;
    };
    // Reads every page once, checking the tree's shape and order; throws when damaged.
    Census census();

private:
    struct Item {
        std::uint32_t child = 0;
        std::uint32_t recNo = 0;
        QByteArray key;
    };
    struct Node {
        std::vector<Item> items;
        std::uint32_t right = 0;
    };

    void readHeader();
    void sync();
    bool reopenIfReplaced();
    [[noreturn]] void fail(const QString& reason) const;
    const QByteArray& page(std::uint32_t offset);
    int count(const QByteArray& p) const;
    const char* item(const QByteArray& p, int slot) const;
    std::uint32_t child(const QByteArray& p, int slot) const;
    bool isLeaf(const QByteArray& p) const { return child(p, 0) == 0; }
    void fill(Cursor& cursor);
    bool descendLeftmost(Cursor& cursor, std::uint32_t offset);
    bool descendRightmost(Cursor& cursor, std::uint32_t offset);
    bool settleForward(Cursor& cursor);
    bool stepBack(Cursor& cursor);
    bool climbBack(Cursor& cursor);
    void checkOrder(const Cursor& cursor, const QByteArray& before, bool forward) const;
    bool revalidate(Cursor& cursor, bool& exact);
    bool lowerBound(Cursor& cursor, QByteArrayView prefix, bool after);
    void pushChecked(Cursor& cursor, std::uint32_t offset, int slot);
    int compare(QByteArrayView a, QByteArrayView b) const;

    Node decode(std::uint32_t offset);
    void store(std::uint32_t offset, const Node& node);
    std::uint32_t allocate();
    void release(std::uint32_t offset);
    void writeHeaderState();
    void writeHeader();
    static std::uint32_t childAt(const Node& node, int index);
    static void setChildAt(Node& node, int index, std::uint32_t offset);
    void fixUnderflow(std::vector<Cursor::Step>& path, std::vector<std::uint32_t>& freed);
    // Writes the header (the change's last step), then frees the pages it no longer reaches.
    void commit(const std::vector<std::uint32_t>& freed);

    QString path_;
    io::FileHandle fd_;
    bool writable_ = false;
    bool shared_ = true;
    Header header_;
    int itemSize_ = 0;
    int maxKeys_ = 0;
    int halfKeys_ = 0;
    std::uint16_t signature_ = 6;
    std::uint16_t version_ = 0;
    std::uint32_t root_ = 0;
    std::uint32_t freeList_ = 0;
    std::uint32_t diskRoot_ = 0;  // the root and free list the file's header holds
    std::uint32_t diskFreeList_ = 0;
    bool versionHeld_ = false;
    std::int64_t fileSize_ = 0;
    std::uint64_t generation_ = 1;
    std::unordered_map<std::uint32_t, QByteArray> cache_;
    // Pages of cache_ by page number modulo its size, so that a step down the tree finds its
    // page without hashing; an entry goes whenever cache_ lets go of its page.
    struct Recent {
        std::uint32_t offset = 0;
        const QByteArray* bytes = nullptr;
    };
    static constexpr std::size_t kRecent = 1024;
    std::array<Recent, kRecent> recent_{};
    void forget(std::uint32_t offset);
    void forgetAll();
};

}  // namespace melta::xbase
