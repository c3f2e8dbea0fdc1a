#include "platform/world/bigarray_p.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace platform::world {

namespace {

// Huge pages are 2 MB; the buffer grows by at least that much, and by half
// of what it holds, so that it is remapped a few dozen times at most.
constexpr size_t kHugePage = size_t(2) << 20;

size_t roundUp(size_t n) { return (n + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

BigBuffer::~BigBuffer() {
  if (data_) munmap(data_, capacity_);
}

char* BigBuffer::grow(size_t bytes) {
  const size_t needed = size_ + bytes;
  if (needed > capacity_) {
    const size_t capacity = roundUp(std::max(needed, capacity_ + capacity_ / 2));
    void* p = data_ ? mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                    : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Only a hint: without huge pages the buffer works the same, more slowly.
    madvise(p, capacity, MADV_HUGEPAGE);
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
  }
  char* at = data_ + size_;
  size_ = needed;
  return at;
}

}  // namespace platform::world
