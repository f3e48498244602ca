#pragma once
// The progress bar an index builder moves: the calling window's bar behind a small
// interface, so the builders run without a screen. The window adapts its own bar.

namespace melta {

class IndexProgress {
public:
    virtual ~IndexProgress() = default;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual int position() const = 0;
    virtual int maximum() const = 0;
    virtual void setPosition(int position) = 0;
};

}  // namespace melta
