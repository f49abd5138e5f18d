// Memory tracker: every block the engine owns is taken and given back here,
// so that the counters and (with memory checking) the block table know what is
// held. Blocks are zero-filled. Running out of memory is a fatal system error.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

int mmi_memory_allocate(std::size_t size, void** address);
int mmi_memory_reallocate(std::size_t size, void** address);
void mmi_memory_free(void* address);
void mmi_memory_free_and_clear(void** address);
std::uint32_t mmi_memory_total();
std::uint16_t mmi_memory_blocks();
void mmi_memory_reset();
void mmi_memory_report();

// Allocator that routes a standard container's storage through the tracker.
template <class T>
struct TrackedAllocator {
    using value_type = T;
    TrackedAllocator() noexcept = default;
    template <class U>
    TrackedAllocator(const TrackedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = nullptr;
        mmi_memory_allocate(n * sizeof(T), &p);
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { mmi_memory_free(p); }
    template <class U>
    bool operator==(const TrackedAllocator<U>&) const noexcept {
        return true;
    }
};

using TrackedString = std::basic_string<char, std::char_traits<char>, TrackedAllocator<char>>;
template <class T>
using TrackedVector = std::vector<T, TrackedAllocator<T>>;

// Owning pointer to one object that lives in a tracked block.
template <class T>
struct TrackedDelete {
    void operator()(T* p) const noexcept {
        if (p) {
            p->~T();
            mmi_memory_free(p);
        }
    }
};
template <class T>
using TrackedPtr = std::unique_ptr<T, TrackedDelete<T>>;

template <class T, class... Args>
TrackedPtr<T> make_tracked(Args&&... args) {
    void* p = nullptr;
    mmi_memory_allocate(sizeof(T), &p);
    if (!p) throw std::bad_alloc();
    return TrackedPtr<T>(new (p) T(std::forward<Args>(args)...));
}

// An owned run of bytes in one tracked block (loaded resource files and the like).
class TrackedBlock {
public:
    TrackedBlock() = default;
    explicit TrackedBlock(std::size_t size) { resize(size); }
    TrackedBlock(const TrackedBlock&) = delete;
    TrackedBlock& operator=(const TrackedBlock&) = delete;
    TrackedBlock(TrackedBlock&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    TrackedBlock& operator=(TrackedBlock&& other) noexcept {
        if (this != &other) {
            reset();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~TrackedBlock() { reset(); }

    // Resizes, keeping the content up to the smaller size; new bytes are zero.
    void resize(std::size_t size) {
        void* p = data_;
        if (mmi_memory_reallocate(size, &p) != 0) return;  // the old block is kept as it was
        if (p && size > size_)
            std::fill(static_cast<unsigned char*>(p) + size_, static_cast<unsigned char*>(p) + size, 0);
        data_ = static_cast<unsigned char*>(p);
        size_ = data_ ? size : 0;
    }
    void reset() noexcept {
        if (data_) mmi_memory_free(data_);
        data_ = nullptr;
        size_ = 0;
    }
    unsigned char* data() noexcept { return data_; }
    const unsigned char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return data_ == nullptr; }
    explicit operator bool() const noexcept { return data_ != nullptr; }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};
