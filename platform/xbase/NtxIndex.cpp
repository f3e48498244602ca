/*
 * Keeps a B-tree of fixed-length keys with record numbers in a file of equal pages: searches it,
 * walks it both ways, inserts and removes entries, and builds it anew. A cursor holds the path of
 * pages and slots from the root to its entry; the moves go through page(), which checks and caches
 * what it reads. Changes decode pages into nodes, store them, and end in commit, which sees to the
 * header. sync() picks up changes made through other opens when the index is shared, and
 * generation_ tells a cursor that its path may be stale.
 */
#include "platform/xbase/NtxIndex.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/LittleEndian.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace melta::xbase {
namespace {

constexpr int kKeyExprAt = 22;
constexpr int kExprSize = 256;
constexpr int kUniqueAt = 278;
constexpr int kDescendingAt = 280;
constexpr int kForExprAt = 282;
// Limits the length of a path, so a damaged tree whose links run in circles ends in an error.
constexpr int kMaxDepth = 48;

QString cString(const char* p, int size) {
    return text::fromOem(QByteArrayView(p, static_cast<qsizetype>(qstrnlen(p, size)))).trimmed();
}

// A page starts with a 2-byte key count and maxKeys + 1 offsets of 2 bytes each; the items follow.
// For maxKeys 4 they begin at 2 + 2 * 5 = 12.
int itemsBase(int maxKeys) {
    return 2 + 2 * (maxKeys + 1);
}

// Writes one page of items and a last child into dst (kPageSize bytes, zeroed).
template <typename KeyAt>
void encodePage(char* dst, int maxKeys, int itemSize, int keyLength, int n, KeyAt keyAt,
                std::uint32_t lastChild) {
    put16(dst, static_cast<std::uint32_t>(n));
    const int base = itemsBase(maxKeys);
    // All maxKeys + 1 slots get an offset, used or not, since the slot after the last key carries
    // the last child. An item is the child (4 bytes), the record number (4 bytes) and the key.
    for (int i = 0; i <= maxKeys; ++i) {
        put16(dst + 2 + 2 * i, static_cast<std::uint32_t>(base + i * itemSize));
    }
    for (int i = 0; i < n; ++i) {
        char* it = dst + base + i * itemSize;
        std::uint32_t child = 0;
        std::uint32_t recNo = 0;
        const char* key = keyAt(i, child, recNo);
        put32(it, child);
        put32(it + 4, recNo);
        std::memcpy(it + 8, key, keyLength);
    }
    put32(dst + base + n * itemSize, lastChild);
}

// The pages of a new file, written in order a batch at a time after the header's place; the
// header page goes last. A sink not finished removes its file.
class PageSink {
public:
    explicit PageSink(const QString& path) : path_(path), native_(QFile::encodeName(path)) {
        fd_ = ::open(native_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            throw XbaseError(QStringLiteral("Не удается создать файл %1: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
        batch_.reserve(kBatch * NtxIndex::kPageSize);
    }
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;
    ~PageSink() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(native_.constData());
        }
    }

    // The next page, zeroed; it stays valid until the next call.
    char* next() {
        if (batch_.size() == kBatch * NtxIndex::kPageSize) {
            flush();
        }
        batch_.resize(batch_.size() + NtxIndex::kPageSize, '\0');
        return batch_.data() + batch_.size() - NtxIndex::kPageSize;
    }

    // fd_ is given up before close, so that the destructor neither closes the descriptor twice nor
    // removes a finished file. When writing fails earlier, fd_ is still set and the destructor
    // does the clearing up.
    void finish(const char* header) {
        flush();
        io::writeExact(fd_, header, NtxIndex::kPageSize, 0, path_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(native_.constData());
            io::failWrite(path_, error);
        }
    }

private:
    static constexpr std::size_t kBatch = 256;

    void flush() {
        if (batch_.empty()) {
            return;
        }
        io::writeExact(fd_, batch_.data(), static_cast<std::int64_t>(batch_.size()), written_,
                       path_);
        written_ += static_cast<std::int64_t>(batch_.size());
        batch_.resize(0);
    }

    QString path_;
    QByteArray native_;
    int fd_ = -1;
    std::vector<char> batch_;
    std::int64_t written_ = NtxIndex::kPageSize;
};

}  // namespace

// Each key costs its item of keyLength + 8 bytes and a 2-byte offset; one slot is kept back for
// the last child. The result is rounded down to an even number, so that half of it is exact and
// two short pages with their separator fit into one. On a page of 1024 bytes a 10-byte key would
// give 1022 / 20 - 1 = 50.
int NtxIndex::maxKeys(int keyLength) {
    const int fit = (kPageSize - 2) / (keyLength + 8 + 2) - 1;
    return fit & ~1;
}

NtxIndex::NtxIndex(const QString& path, bool writable) : path_(path), writable_(writable) {
    fd_.reset(io::openOrThrow(path, writable, QStringLiteral("индексный файл")));
    readHeader();
}

void NtxIndex::fail(const QString& reason) const {
    throw XbaseError(QStringLiteral("Индексный файл %1 поврежден: %2").arg(path_, reason));
}

void NtxIndex::readHeader() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size < kPageSize) {
        fail(QStringLiteral("нет заголовка"));
    }
    fileSize_ = st.st_size;
    QByteArray h(kPageSize, '\0');
    io::readExact(fd_, h.data(), kPageSize, 0, path_);
    const char* p = h.constData();
    signature_ = u16(p);
    if (signature_ != 3 && signature_ != 6 && signature_ != 7) {
        fail(QStringLiteral("неизвестная подпись %1").arg(signature_));
    }
    version_ = u16(p + 2);
    root_ = u32(p + 4);
    freeList_ = u32(p + 8);
    diskRoot_ = root_;
    diskFreeList_ = freeList_;
    versionHeld_ = false;
    itemSize_ = u16(p + 12);
    header_.keyLength = u16(p + 14);
    header_.decimals = u16(p + 16);
    maxKeys_ = u16(p + 18);
    halfKeys_ = u16(p + 20);
    if (header_.keyLength < 1 || itemSize_ != header_.keyLength + 8) {
        fail(QStringLiteral("неверная длина ключа %1").arg(header_.keyLength));
    }
    // maxKeys_ + 1 items must fit after the offsets, since store() writes pages of this layout;
    // otherwise encodePage would run past its buffer.
    if (maxKeys_ < 2 || halfKeys_ < 1 || halfKeys_ > maxKeys_ ||
        itemsBase(maxKeys_) + (maxKeys_ + 1) * itemSize_ > kPageSize) {
        fail(QStringLiteral("ключи не помещаются на странице (%1 по %2 байт)")
                 .arg(maxKeys_)
                 .arg(itemSize_));
    }
    header_.keyExpression = cString(p + kKeyExprAt, kExprSize);
    if (header_.keyExpression.isEmpty()) {
        fail(QStringLiteral("нет выражения ключа"));
    }
    header_.unique = p[kUniqueAt] != 0;
    header_.descending = p[kDescendingAt] != 0;
    header_.forExpression = cString(p + kForExprAt, kExprSize);
    if (root_ % kPageSize != 0 || root_ == 0 || root_ >= fileSize_) {
        fail(QStringLiteral("корневая страница %1 вне файла").arg(root_));
    }
}

// Compares inode and device of the file now at path_ with those of the open descriptor; they
// differ once build has renamed a new file over it. False also when the path cannot be examined or
// opened, and then the old descriptor stays in use.
bool NtxIndex::reopenIfReplaced() {
    struct stat now {};
    struct stat mine {};
    if (::stat(QFile::encodeName(path_).constData(), &now) != 0 || ::fstat(fd_, &mine) != 0 ||
        (now.st_ino == mine.st_ino && now.st_dev == mine.st_dev)) {
        return false;
    }
    const int fd =
        ::open(QFile::encodeName(path_).constData(), (writable_ ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    fd_.reset(fd);
    forgetAll();
    ++generation_;
    readHeader();
    return true;
}

// Does nothing unless shared. Otherwise it reads the first 12 header bytes and compares version,
// root and free list with what is held; equal values mean that the cached pages still stand.
void NtxIndex::sync() {
    if (!shared_) {
        return;
    }
    char h[12];
    io::readExact(fd_, h, sizeof h, 0, path_);
    const std::uint16_t version = u16(h + 2);
    const std::uint32_t root = u32(h + 4);
    const std::uint32_t freeList = u32(h + 8);
    if (version == version_ && root == root_ && freeList == freeList_) {
        return;
    }
    // A rebuild elsewhere put a new file in place and raised the old one's version.
    if (reopenIfReplaced()) {
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(QStringLiteral("не удается узнать размер"));
    }
    fileSize_ = st.st_size;
    if (root % kPageSize != 0 || root == 0 || root >= fileSize_) {
        fail(QStringLiteral("корневая страница %1 вне файла").arg(root));
    }
    version_ = version;
    root_ = root;
    freeList_ = freeList;
    diskRoot_ = root;
    diskFreeList_ = freeList;
    forgetAll();
    ++generation_;
}

// recent_ holds pointers into cache_, so its entry goes first; the slot may belong to another
// page, hence the test of the offset.
void NtxIndex::forget(std::uint32_t offset) {
    Recent& r = recent_[(offset / kPageSize) % kRecent];
    if (r.offset == offset) {
        r = Recent();
    }
    cache_.erase(offset);
}

void NtxIndex::forgetAll() {
    recent_.fill(Recent());
    cache_.clear();
}

// Looks in the direct-mapped recent_, then in cache_, then in the file. Pages number 3 and 3 +
// kRecent share a slot in recent_, and the later one takes it. The reference returned is good only
// until the cache is cleared or the page forgotten, so callers take what they need before they ask
// for another page.
const QByteArray& NtxIndex::page(std::uint32_t offset) {
    Recent& r = recent_[(offset / kPageSize) % kRecent];
    if (r.offset == offset && r.bytes != nullptr) {
        return *r.bytes;
    }
    auto it = cache_.find(offset);
    if (it != cache_.end()) {
        r = {offset, &it->second};
        return it->second;
    }
    if (offset == 0 || offset % kPageSize != 0 ||
        static_cast<std::int64_t>(offset) + kPageSize > fileSize_) {
        fail(QStringLiteral("страница %1 вне файла").arg(offset));
    }
    QByteArray bytes(kPageSize, '\0');
    io::readExact(fd_, bytes.data(), kPageSize, offset, path_);
    const int n = u16(bytes.constData());
    if (n > maxKeys_) {
        fail(QStringLiteral("на странице %1 ключей больше допустимого (%2)").arg(offset).arg(n));
    }
    // Slot n is checked too, since it holds the last child. The lower bound uses n rather than
    // maxKeys_, so a page with a shorter offset table passes.
    for (int i = 0; i <= n; ++i) {
        const int at = u16(bytes.constData() + 2 + 2 * i);
        if (at < itemsBase(n) || at + itemSize_ > kPageSize) {
            fail(QStringLiteral("ключ %1 страницы %2 выходит за страницу").arg(i).arg(offset));
        }
    }
    if (cache_.size() > 65536) {
        forgetAll();
    }
    const QByteArray& stored = cache_.emplace(offset, std::move(bytes)).first->second;
    recent_[(offset / kPageSize) % kRecent] = {offset, &stored};
    return stored;
}

int NtxIndex::count(const QByteArray& p) const {
    return u16(p.constData());
}

const char* NtxIndex::item(const QByteArray& p, int slot) const {
    return p.constData() + u16(p.constData() + 2 + 2 * slot);
}

std::uint32_t NtxIndex::child(const QByteArray& p, int slot) const {
    return u32(item(p, slot));
}

// The order of the index, not of the collation alone: a descending index turns the sign round, so
// the searches and walks need no case of their own.
int NtxIndex::compare(QByteArrayView a, QByteArrayView b) const {
    const int c = collateCompare(a, b);
    return header_.descending ? -c : c;
}

// Only the length of the prefix counts: against AB the key ABC is compared by its first two bytes.
// A prefix longer than the key is cut to the key length.
int NtxIndex::comparePrefix(QByteArrayView key, QByteArrayView prefix) const {
    const qsizetype n = std::min<qsizetype>(prefix.size(), header_.keyLength);
    return compare(key.first(std::min(n, key.size())), prefix.first(n));
}

// The path from root to entry may not hold a page twice nor grow past kMaxDepth, so a descent
// through looped links fails instead of running on.
void NtxIndex::pushChecked(Cursor& cursor, std::uint32_t offset, int slot) {
    if (static_cast<int>(cursor.stack_.size()) >= kMaxDepth) {
        fail(QStringLiteral("дерево слишком глубоко"));
    }
    for (const Cursor::Step& s : cursor.stack_) {
        if (s.page == offset) {
            fail(QStringLiteral("страница %1 ссылается на себя").arg(offset));
        }
    }
    cursor.stack_.push_back({offset, slot});
}

void NtxIndex::fill(Cursor& cursor) {
    const Cursor::Step& top = cursor.stack_.back();
    const char* it = item(page(top.page), top.slot);
    cursor.recNo_ = u32(it + 4);
    cursor.key_.resize(header_.keyLength);  // reuses its buffer unless a copy shares it
    std::memcpy(cursor.key_.data(), it + 8, header_.keyLength);
    cursor.atEnd_ = false;
    cursor.generation_ = generation_;
}

// From the page at offset down the first children to a leaf; settles on the first entry.
bool NtxIndex::descendLeftmost(Cursor& cursor, std::uint32_t offset) {
    while (true) {
        // Slot 0 in an inner page names the child taken; the key in that slot follows the child's
        // whole subtree, which is what settleForward relies on.
        pushChecked(cursor, offset, 0);
        const QByteArray& p = page(offset);
        const std::uint32_t c = child(p, 0);
        if (c == 0) {
            return settleForward(cursor);
        }
        offset = c;
    }
}

// From the page at offset down the last children to a leaf; settles on its last entry.
bool NtxIndex::descendRightmost(Cursor& cursor, std::uint32_t offset) {
    while (true) {
        const QByteArray& p = page(offset);
        const int n = count(p);
        // Slot n names the last child, which lies after all n keys, so climbBack finds the entry
        // before it at n - 1.
        pushChecked(cursor, offset, n);
        const std::uint32_t c = child(p, n);
        if (c == 0) {
            if (n == 0) {
                // An empty leaf: the entry before it is in an ancestor.
                cursor.stack_.pop_back();
                return climbBack(cursor);
            }
            cursor.stack_.back().slot = n - 1;
            fill(cursor);
            return true;
        }
        offset = c;
    }
}

// The top step names a slot that may be past its page's keys: climbs to the entry that
// follows in order.
bool NtxIndex::settleForward(Cursor& cursor) {
    while (!cursor.stack_.empty()) {
        const Cursor::Step& s = cursor.stack_.back();
        if (s.slot < count(page(s.page))) {
            fill(cursor);
            return true;
        }
        cursor.stack_.pop_back();
    }
    cursor.atEnd_ = true;
    cursor.generation_ = generation_;
    return false;
}

bool NtxIndex::first(Cursor& cursor) {
    sync();
    cursor.stack_.clear();
    return descendLeftmost(cursor, root_);
}

bool NtxIndex::last(Cursor& cursor) {
    sync();
    cursor.stack_.clear();
    return descendRightmost(cursor, root_);
}

// Puts a cursor whose pages may have changed back on its entry; exact tells whether the
// entry itself was found (else the cursor is on the entry after where it was).
bool NtxIndex::revalidate(Cursor& cursor, bool& exact) {
    exact = true;
    // sync() may raise generation_, so it runs before the comparison.
    sync();
    if (cursor.atEnd_ || cursor.generation_ == generation_) {
        return !cursor.atEnd_;
    }
    const QByteArray key = cursor.key_;
    const std::uint32_t recNo = cursor.recNo_;
    if (find(cursor, key, recNo)) {
        return true;
    }
    exact = false;
    return seek(cursor, key);
}

bool NtxIndex::next(Cursor& cursor) {
    bool exact = true;
    if (!revalidate(cursor, exact)) {
        return false;
    }
    // The entry is gone and the seek already stands on the first key not below it, which is the
    // answer without a step: when 20 leaves 10, 20, 30, a cursor that stood on it moves to 30.
    if (!exact) {
        return true;
    }
    const QByteArray before = cursor.key_;
    Cursor::Step& top = cursor.stack_.back();
    const QByteArray& p = page(top.page);
    // The child in slot + 1 holds the keys between this entry and the next one in the page, so a
    // non-zero child is walked before that slot's key.
    const std::uint32_t right = child(p, top.slot + 1);
    ++top.slot;
    const bool more = right != 0 ? descendLeftmost(cursor, right) : settleForward(cursor);
    checkOrder(cursor, before, true);
    return more;
}

bool NtxIndex::prev(Cursor& cursor) {
    bool exact = true;
    if (!revalidate(cursor, exact)) {
        return false;
    }
    // An inexact place needs no case of its own here: with 20 gone from 10, 20, 30 the cursor
    // stands on 30, and one step back gives 10.
    const QByteArray before = cursor.key_;
    const bool more = stepBack(cursor);
    checkOrder(cursor, before, false);
    return more;
}

// The child in the entry's own slot holds the keys just before it. In a leaf it is 0, and the way
// back leads through the slots before it or the ancestors.
bool NtxIndex::stepBack(Cursor& cursor) {
    Cursor::Step& top = cursor.stack_.back();
    const std::uint32_t left = child(page(top.page), top.slot);
    if (left != 0) {
        return descendRightmost(cursor, left);
    }
    return climbBack(cursor);
}

// Climbs to the nearest step with an entry before its slot and stands on that entry; at the
// root, the walk is past the start.
bool NtxIndex::climbBack(Cursor& cursor) {
    while (!cursor.stack_.empty()) {
        Cursor::Step& s = cursor.stack_.back();
        if (s.slot > 0) {
            --s.slot;
            fill(cursor);
            return true;
        }
        cursor.stack_.pop_back();
    }
    cursor.atEnd_ = true;
    return false;
}

// A walk never goes back in key order; a tree whose pages are linked crosswise would.
void NtxIndex::checkOrder(const Cursor& cursor, const QByteArray& before, bool forward) const {
    if (cursor.atEnd_) {
        return;
    }
    const int c = compare(before, cursor.key_);
    if (forward ? c > 0 : c < 0) {
        fail(QStringLiteral("ключи не по порядку"));
    }
}

bool NtxIndex::seek(Cursor& cursor, QByteArrayView prefix) {
    return lowerBound(cursor, prefix, false);
}

bool NtxIndex::seekAfter(Cursor& cursor, QByteArrayView prefix) {
    return lowerBound(cursor, prefix, true);
}

// Binary search in each page for the first key not before the prefix, or, with after, the first
// one past all that match it. For AA, AB, AB, AC and prefix AB, seek lands on the first AB and
// seekAfter on AC. The result tells only that there is such an entry, not that it matches.
bool NtxIndex::lowerBound(Cursor& cursor, QByteArrayView prefix, bool after) {
    sync();
    cursor.stack_.clear();
    std::uint32_t offset = root_;
    while (true) {
        const QByteArray& p = page(offset);
        const int n = count(p);
        int lo = 0;
        int hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const QByteArrayView key(item(p, mid) + 8, header_.keyLength);
            const int c = comparePrefix(key, prefix);
            if (c < 0 || (after && c == 0)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        // Child lo lies just before key lo, so the entry wanted is in that subtree or is key lo
        // itself; settleForward climbs back to it when the leaf runs out.
        pushChecked(cursor, offset, lo);
        const std::uint32_t c = child(p, lo);
        if (c == 0) {
            return settleForward(cursor);
        }
        offset = c;
    }
}

// Walks the run of equal keys one by one. insert puts a new entry after its equals whatever its
// record number, so the walk cannot stop early at a higher number. When the record is not there,
// the cursor is left on the first key not before the one sought, or at the end.
bool NtxIndex::find(Cursor& cursor, QByteArrayView key, std::uint32_t recNo) {
    if (!seek(cursor, key)) {
        return false;
    }
    while (true) {
        if (compare(cursor.key_, key) != 0) {
            break;
        }
        if (cursor.recNo_ == recNo) {
            return true;
        }
        if (!next(cursor)) {
            break;
        }
    }
    seek(cursor, key);
    return false;
}

// --- Changes ---

NtxIndex::Node NtxIndex::decode(std::uint32_t offset) {
    const QByteArray& p = page(offset);
    Node node;
    const int n = count(p);
    node.items.reserve(n + 1);
    for (int i = 0; i < n; ++i) {
        const char* it = item(p, i);
        node.items.push_back({u32(it), u32(it + 4), QByteArray(it + 8, header_.keyLength)});
    }
    node.right = child(p, n);
    return node;
}

void NtxIndex::store(std::uint32_t offset, const Node& node) {
    QByteArray bytes(kPageSize, '\0');
    encodePage(
        bytes.data(), maxKeys_, itemSize_, header_.keyLength, static_cast<int>(node.items.size()),
        [&](int i, std::uint32_t& child, std::uint32_t& recNo) {
            child = node.items[i].child;
            recNo = node.items[i].recNo;
            return node.items[i].key.constData();
        },
        node.right);
    io::writeExact(fd_, bytes.constData(), kPageSize, offset, path_);
    fileSize_ = std::max<std::int64_t>(fileSize_, static_cast<std::int64_t>(offset) + kPageSize);
    cache_[offset] = std::move(bytes);
}

// Takes the first page of the free list, whose first four bytes name the next one, else a new page
// at the end. A list head outside the file or off a page boundary is dropped. A file size between
// two pages is rounded up: with pages of 1024 bytes, 2500 would become offset 3072.
std::uint32_t NtxIndex::allocate() {
    if (freeList_ != 0 && freeList_ % kPageSize == 0 &&
        static_cast<std::int64_t>(freeList_) + kPageSize <= fileSize_) {
        const std::uint32_t offset = freeList_;
        char next[4];
        io::readExact(fd_, next, 4, offset, path_);
        // The header lets go of the page before it is written, so the free list never
        // leads into a live page.
        io::writeExact(fd_, next, 4, 8, path_);
        freeList_ = u32(next);
        diskFreeList_ = freeList_;
        forget(offset);
        return offset;
    }
    freeList_ = 0;
    const auto offset =
        static_cast<std::uint32_t>((fileSize_ + kPageSize - 1) / kPageSize * kPageSize);
    fileSize_ = static_cast<std::int64_t>(offset) + kPageSize;
    return offset;
}

// The page becomes the head of the free list, but only in memory: the header names it after the
// next writeHeaderState.
void NtxIndex::release(std::uint32_t offset) {
    QByteArray bytes(kPageSize, '\0');
    put32(bytes.data(), freeList_);
    io::writeExact(fd_, bytes.constData(), kPageSize, offset, path_);
    forget(offset);
    freeList_ = offset;
}

NtxIndex::~NtxIndex() {
    if (versionHeld_) {
        try {
            writeHeader();
        } catch (const XbaseError&) {
            // The pages are whole; only the raise of the version is lost.
        }
    }
}

// A raise held back must reach the file before sharing starts, or sync() would take the older
// version there for a change by others.
void NtxIndex::setShared(bool shared) {
    if (shared && versionHeld_) {
        writeHeader();
    }
    shared_ = shared;
}

// Ends a change. The raised version tells other opens to look again, and the raised generation
// tells the cursors here. An index not shared, whose root and free list are already on disk, only
// remembers that a raise is due, which saves a header write per change.
void NtxIndex::writeHeaderState() {
    ++version_;
    ++generation_;
    if (!shared_ && root_ == diskRoot_ && freeList_ == diskFreeList_) {
        versionHeld_ = true;
        return;
    }
    writeHeader();
}

// Ten bytes from offset 2 in one write: version, root and free list. The signature before them and
// the sizes after them are left alone.
void NtxIndex::writeHeader() {
    char h[10];
    put16(h, version_);
    put32(h + 2, root_);
    put32(h + 6, freeList_);
    io::writeExact(fd_, h, sizeof h, 2, path_);
    diskRoot_ = root_;
    diskFreeList_ = freeList_;
    versionHeld_ = false;
}

std::uint32_t NtxIndex::childAt(const Node& node, int index) {
    return index < static_cast<int>(node.items.size()) ? node.items[index].child : node.right;
}

void NtxIndex::setChildAt(Node& node, int index, std::uint32_t offset) {
    if (index < static_cast<int>(node.items.size())) {
        node.items[index].child = offset;
    } else {
        node.right = offset;
    }
}

bool NtxIndex::insert(const QByteArray& key, std::uint32_t recNo) {
    if (!writable_) {
        throw XbaseError(QStringLiteral("Индексный файл %1 открыт только для чтения").arg(path_));
    }
    Cursor probe;
    // seek may stop on a later key, so equality is tested separately. In a unique index the first
    // entry with a key stays and further ones are refused.
    if (header_.unique && seek(probe, key) && compare(probe.key_, key) == 0) {
        return false;
    }
    sync();
    // Down to the leaf, after every equal key.
    std::vector<Cursor::Step> path;
    std::uint32_t offset = root_;
    while (true) {
        if (static_cast<int>(path.size()) >= kMaxDepth) {
            fail(QStringLiteral("дерево слишком глубоко"));
        }
        const QByteArray& p = page(offset);
        const int n = count(p);
        int lo = 0;
        int hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compare(QByteArrayView(item(p, mid) + 8, header_.keyLength), key) <= 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        path.push_back({offset, lo});
        const std::uint32_t c = child(p, lo);
        if (c == 0) {
            break;
        }
        offset = c;
    }
    // Copy on write: a page that splits goes to two new pages, and only the page that links
    // them (or the header, for a new root) is written in place, as the last step; a write cut
    // short before it leaves the old tree whole. The split pages are freed after it.
    Item carried{0, recNo, key.left(header_.keyLength)};
    carried.key.resize(header_.keyLength, ' ');
    std::uint32_t newRight = 0;
    std::vector<std::uint32_t> replaced;
    for (int level = static_cast<int>(path.size()) - 1; level >= 0; --level) {
        Node node = decode(path[level].page);
        const int slot = path[level].slot;
        node.items.insert(node.items.begin() + slot, carried);
        // The old entry at slot has moved to slot + 1 and still names the page that split; it now
        // gets the upper half, while carried brings the lower half.
        if (newRight != 0) {
            setChildAt(node, slot + 1, newRight);
        }
        if (static_cast<int>(node.items.size()) <= maxKeys_) {
            store(path[level].page, node);
            commit(replaced);
            return true;
        }
        // Split: the middle key moves up between the two new halves.
        const int mid = static_cast<int>(node.items.size()) / 2;
        Node upper;
        upper.items.assign(node.items.begin() + mid + 1, node.items.end());
        upper.right = node.right;
        carried = node.items[mid];
        // The middle key's child becomes the last child of the lower half. This must come before
        // carried.child is set to newLeft.
        node.right = carried.child;
        node.items.resize(mid);
        const std::uint32_t newLeft = allocate();
        store(newLeft, node);
        newRight = allocate();
        store(newRight, upper);
        carried.child = newLeft;
        replaced.push_back(path[level].page);
    }
    // The root split: a new root over the two halves.
    Node top;
    top.items.push_back(carried);
    top.right = newRight;
    const std::uint32_t rootOffset = allocate();
    store(rootOffset, top);
    root_ = rootOffset;
    commit(replaced);
    return true;
}

// The header state goes first, with the new root if there is one, and only then are the unlinked
// pages overwritten as free ones. The second call puts the longer free list on disk.
void NtxIndex::commit(const std::vector<std::uint32_t>& freed) {
    writeHeaderState();
    if (freed.empty()) {
        return;
    }
    for (const std::uint32_t offset : freed) {
        release(offset);
    }
    writeHeaderState();
}

bool NtxIndex::remove(const QByteArray& key, std::uint32_t recNo) {
    if (!writable_) {
        throw XbaseError(QStringLiteral("Индексный файл %1 открыт только для чтения").arg(path_));
    }
    Cursor cursor;
    if (!find(cursor, key, recNo)) {
        return false;
    }
    std::vector<Cursor::Step> path = cursor.stack_;
    const Cursor::Step at = path.back();
    Node node = decode(at.page);
    if (node.items[at.slot].child == 0) {
        node.items.erase(node.items.begin() + at.slot);
        store(at.page, node);
    } else {
        // An inner entry takes the place of its predecessor, the last key of its left subtree.
        std::uint32_t offset = node.items[at.slot].child;
        while (true) {
            if (static_cast<int>(path.size()) >= kMaxDepth) {
                fail(QStringLiteral("дерево слишком глубоко"));
            }
            const QByteArray& p = page(offset);
            const int n = count(p);
            path.push_back({offset, n});
            const std::uint32_t c = child(p, n);
            if (c == 0) {
                break;
            }
            offset = c;
        }
        Node leaf = decode(path.back().page);
        if (leaf.items.empty()) {
            fail(QStringLiteral("пустая страница %1").arg(path.back().page));
        }
        // Key and record number move up but the child stays, since the left subtree still hangs
        // there.
        node.items[at.slot].key = leaf.items.back().key;
        node.items[at.slot].recNo = leaf.items.back().recNo;
        leaf.items.pop_back();
        // The predecessor is written up first: until the leaf follows it is there twice.
        store(at.page, node);
        store(path.back().page, leaf);
    }
    std::vector<std::uint32_t> freed;
    fixUnderflow(path, freed);
    commit(freed);
    return true;
}

// path: from the root to a page that lost a key, each step naming the child taken. Each
// step writes so that a key is never missing in between (it may be there twice); pages it
// unlinks go to freed, for the caller to free once the header is written.
void NtxIndex::fixUnderflow(std::vector<Cursor::Step>& path, std::vector<std::uint32_t>& freed) {
    for (int k = static_cast<int>(path.size()) - 1; k >= 0; --k) {
        const std::uint32_t offset = path[k].page;
        Node node = decode(offset);
        // The root may hold fewer than halfKeys_ keys. Once it has none but still a child, that
        // child becomes the root and the tree loses a level.
        if (k == 0) {
            if (node.items.empty() && node.right != 0) {
                root_ = node.right;
                freed.push_back(offset);
            }
            return;
        }
        if (static_cast<int>(node.items.size()) >= halfKeys_) {
            return;
        }
        const std::uint32_t parentOffset = path[k - 1].page;
        Node parent = decode(parentOffset);
        const int j = path[k - 1].slot;
        const int parentCount = static_cast<int>(parent.items.size());
        if (j > 0) {
            const std::uint32_t leftOffset = childAt(parent, j - 1);
            Node left = decode(leftOffset);
            // Only a sibling with more than halfKeys_ keys gives one up, so it does not fall short
            // itself. With halfKeys_ 2, left A B C, separator D and node E become A B, C and D E.
            if (static_cast<int>(left.items.size()) > halfKeys_) {
                Item& sep = parent.items[j - 1];
                // The separator comes down into the node and takes left's last child along, since
                // the keys there lie between left's last key and the separator.
                node.items.insert(node.items.begin(), {left.right, sep.recNo, sep.key});
                sep.key = left.items.back().key;
                sep.recNo = left.items.back().recNo;
                left.right = left.items.back().child;
                left.items.pop_back();
                store(offset, node);
                store(parentOffset, parent);
                store(leftOffset, left);
                return;
            }
        }
        if (j < parentCount) {
            const std::uint32_t rightOffset = childAt(parent, j + 1);
            Node right = decode(rightOffset);
            if (static_cast<int>(right.items.size()) > halfKeys_) {
                Item& sep = parent.items[j];
                node.items.push_back({node.right, sep.recNo, sep.key});
                node.right = right.items.front().child;
                sep.key = right.items.front().key;
                sep.recNo = right.items.front().recNo;
                right.items.erase(right.items.begin());
                store(offset, node);
                store(parentOffset, parent);
                store(rightOffset, right);
                return;
            }
        }
        if (j > 0) {
            // Neither neighbour can spare a key, so two pages become one. With halfKeys_ half of
            // maxKeys_, as build writes it, left holds at most half, the node at most half - 1,
            // and the separator is one more, which just fits.
            const std::uint32_t leftOffset = childAt(parent, j - 1);
            Node left = decode(leftOffset);
            const Item sep = parent.items[j - 1];
            left.items.push_back({left.right, sep.recNo, sep.key});
            left.items.insert(left.items.end(), node.items.begin(), node.items.end());
            left.right = node.right;
            parent.items.erase(parent.items.begin() + (j - 1));
            // Erasing the separator dropped the link to left, and slot j - 1 now names the node's
            // page; it is turned to left, which holds both.
            setChildAt(parent, j - 1, leftOffset);
            store(leftOffset, left);
            freed.push_back(offset);
        } else if (j < parentCount) {
            const std::uint32_t rightOffset = childAt(parent, j + 1);
            Node right = decode(rightOffset);
            const Item sep = parent.items[j];
            node.items.push_back({node.right, sep.recNo, sep.key});
            node.items.insert(node.items.end(), right.items.begin(), right.items.end());
            node.right = right.right;
            parent.items.erase(parent.items.begin() + j);
            setChildAt(parent, j, offset);
            store(offset, node);
            freed.push_back(rightOffset);
        } else {
            // A parent without keys has this page as its one child, so there is no neighbour to
            // draw on.
            return;
        }
        store(parentOffset, parent);
    }
}

// Checks the whole tree, first its shape page by page, then the order of its keys by a walk that
// also counts the entries. A damaged tree ends in XbaseError.
NtxIndex::Census NtxIndex::census() {
    sync();
    // The pages form a tree: each page is reached once, leaves have no children and inner
    // pages a child for every slot.
    std::unordered_set<std::uint32_t> seen;
    const auto pages = static_cast<std::size_t>(fileSize_ / kPageSize);
    std::vector<std::pair<std::uint32_t, int>> todo{{root_, 0}};
    while (!todo.empty()) {
        const auto [offset, depth] = todo.back();
        todo.pop_back();
        if (!seen.insert(offset).second) {
            fail(QStringLiteral("на страницу %1 ссылаются дважды").arg(offset));
        }
        if (depth >= kMaxDepth || seen.size() > pages) {
            fail(QStringLiteral("дерево слишком глубоко"));
        }
        const QByteArray& p = page(offset);
        const int n = count(p);
        const bool leaf = child(p, 0) == 0;
        for (int i = 0; i <= n; ++i) {
            const std::uint32_t c = child(p, i);
            if ((c == 0) != leaf) {
                fail(QStringLiteral("страница %1 смешивает уровни").arg(offset));
            }
            if (c != 0) {
                todo.push_back({c, depth + 1});
            }
        }
    }
    Census census;
    Cursor cursor;
    QByteArray lastKey;
    for (bool more = first(cursor); more; more = next(cursor)) {
        if (census.keys > 0 && compare(lastKey, cursor.key_) > 0) {
            fail(QStringLiteral("ключи не по порядку"));
        }
        lastKey = cursor.key_;
        ++census.keys;
        census.maxRecNo = std::max(census.maxRecNo, cursor.recNo_);
    }
    return census;
}

void NtxIndex::build(const QString& path, const Header& header, std::vector<Entry> entries) {
    const int keyLength = header.keyLength;
    if (keyLength < 1 || keyLength > 250) {
        throw XbaseError(
            QStringLiteral("Недопустимая длина ключа %1 индекса %2").arg(keyLength).arg(path));
    }
    const int maxKeys = NtxIndex::maxKeys(keyLength);
    const int itemSize = keyLength + 8;
    const std::size_t n = entries.size();

    // Sort by weighted key bytes (one memcmp per comparison), then record number.
    const CollationTable& w = collation();
    std::vector<unsigned char> weighted(n * keyLength);
    for (std::size_t i = 0; i < n; ++i) {
        const QByteArray& key = entries[i].key;
        unsigned char* dst = weighted.data() + i * keyLength;
        for (int b = 0; b < keyLength; ++b) {
            // A short key is weighed as if padded with spaces, the same padding its stored form
            // gets below.
            const auto byte = b < key.size() ? static_cast<std::uint8_t>(key[b]) : ' ';
            dst[b] = w[byte];
        }
    }
    // The first eight weights ride along as one number, so most comparisons touch no key.
    struct Sorted {
        std::uint64_t head;
        std::uint32_t at;
    };
    std::vector<Sorted> sorted(n);
    const int headLength = std::min(keyLength, 8);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t head = 0;
        const unsigned char* k = weighted.data() + i * keyLength;
        for (int b = 0; b < 8; ++b) {
            // The first weight sits in the top byte, so the numbers compare as the bytes would.
            // Keys under eight bytes leave zeros in the low bytes, the same in each head, so these
            // do not affect the order.
            head = (head << 8) | (b < headLength ? k[b] : 0u);
        }
        sorted[i] = {head, static_cast<std::uint32_t>(i)};
    }
    const bool descending = header.descending;
    std::sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
        int c = a.head < b.head ? -1 : (a.head > b.head ? 1 : 0);
        if (c == 0 && keyLength > 8) {
            c = std::memcmp(weighted.data() + std::size_t(a.at) * keyLength + 8,
                            weighted.data() + std::size_t(b.at) * keyLength + 8, keyLength - 8);
        }
        if (descending) {
            c = -c;
        }
        if (c != 0) {
            return c < 0;
        }
        return entries[a.at].recNo < entries[b.at].recNo;
    });
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = sorted[i].at;
    }
    std::vector<Sorted>().swap(sorted);
    if (header.unique && n > 1) {
        // order is compacted in place. Equal keys are neighbours after the sort, so each is
        // compared only with the last one kept, and the lowest record number stays.
        std::size_t kept = 1;
        for (std::size_t i = 1; i < n; ++i) {
            if (std::memcmp(weighted.data() + std::size_t(order[i]) * keyLength,
                            weighted.data() + std::size_t(order[kept - 1]) * keyLength,
                            keyLength) != 0) {
                order[kept++] = order[i];
            }
        }
        order.resize(kept);
    }
    std::vector<unsigned char>().swap(weighted);
    for (Entry& e : entries) {
        e.key.resize(keyLength, ' ');
    }

    // A new file takes the old one's place in one step, so a build cut short leaves the old
    // index (or none), never half of one. Its pages go to disk as they are made.
    const QString temporary = QStringLiteral("%1.%2.tmp").arg(path).arg(::getpid());
    PageSink sink(temporary);

    // Pages bottom up: each level is keys with children between them (none for leaves).
    std::vector<std::uint32_t> keys = std::move(order);
    std::vector<std::uint32_t> children(keys.size() + 1, 0);
    std::uint32_t nextPage = NtxIndex::kPageSize;
    std::uint32_t root = 0;
    while (true) {
        const std::size_t m = keys.size();
        // Between two pages one key goes up as a separator. With maxKeys 4 and 10 keys there are
        // (10 + 5) / 5 = 3 pages and 2 separators, which leaves 8 keys: 3, 3 and 2 of them.
        // Spreading them evenly avoids a last page that is almost empty.
        const std::size_t pages =
            m <= static_cast<std::size_t>(maxKeys) ? 1 : (m + 1 + maxKeys) / (maxKeys + 1);
        const std::size_t onPages = m - (pages - 1);
        const std::size_t base = onPages / pages;
        const std::size_t extra = onPages % pages;
        std::vector<std::uint32_t> upKeys;
        std::vector<std::uint32_t> upChildren;
        upKeys.reserve(pages);
        upChildren.reserve(pages);
        std::size_t k = 0;
        std::size_t c = 0;
        for (std::size_t t = 0; t < pages; ++t) {
            const int count = static_cast<int>(base + (t < extra ? 1 : 0));
            char* dst = sink.next();
            encodePage(
                dst, maxKeys, itemSize, keyLength, count,
                [&](int i, std::uint32_t& child, std::uint32_t& recNo) {
                    const Entry& e = entries[keys[k + i]];
                    child = children[c + i];
                    recNo = e.recNo;
                    return e.key.constData();
                },
                children[c + count]);
            k += count;
            c += count + 1;
            upChildren.push_back(nextPage);
            nextPage += NtxIndex::kPageSize;
            if (t + 1 < pages) {
                // The key after the page is not stored on it; one level up it stands between this
                // page and the next.
                upKeys.push_back(keys[k]);
                ++k;
            }
        }
        // A level of one page is the root; no entries at all still give one empty leaf.
        if (pages == 1) {
            root = upChildren.front();
            break;
        }
        keys = std::move(upKeys);
        children = std::move(upChildren);
    }

    QByteArray headerPage(NtxIndex::kPageSize, '\0');
    char* h = headerPage.data();
    const bool hasFor = !header.forExpression.trimmed().isEmpty();
    put16(h, hasFor ? 7 : 6);
    put16(h + 2, 1);
    put32(h + 4, root);
    put32(h + 8, 0);
    put16(h + 12, static_cast<std::uint32_t>(itemSize));
    put16(h + 14, static_cast<std::uint32_t>(keyLength));
    put16(h + 16, static_cast<std::uint32_t>(header.decimals));
    put16(h + 18, static_cast<std::uint32_t>(maxKeys));
    put16(h + 20, static_cast<std::uint32_t>(maxKeys / 2));
    // One byte less than the field, so the zeroed page leaves a terminating zero after the text.
    const QByteArray keyText = text::toOem(header.keyExpression).left(kExprSize - 1);
    std::memcpy(h + kKeyExprAt, keyText.constData(), keyText.size());
    h[kUniqueAt] = header.unique ? 1 : 0;
    h[kDescendingAt] = header.descending ? 1 : 0;
    if (hasFor) {
        const QByteArray forText = text::toOem(header.forExpression).left(kExprSize - 1);
        std::memcpy(h + kForExprAt, forText.constData(), forText.size());
    }
    sink.finish(headerPage.constData());
    // The old file's version is raised afterwards, so that every open of it looks again.
    const int old = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const int error = errno;
        ::unlink(QFile::encodeName(temporary).constData());
        if (old >= 0) {
            ::close(old);
        }
        io::failWrite(path, error);
    }
    if (old >= 0) {
        char version[2];
        // The old file lives on for the opens that hold it; a shared one sees the version differ
        // in sync() and goes over to the new file.
        if (::pread(old, version, 2, 2) == 2) {
            put16(version, u16(version) + 1u);
            [[maybe_unused]] const ssize_t written = ::pwrite(old, version, 2, 2);
        }
        ::close(old);
    }
}

}  // namespace melta::xbase
