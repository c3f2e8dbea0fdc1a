// A growing array for millions of small records, for the world's bulk
// writers. It never copies what it holds when it grows: the system moves its
// pages instead. And it asks for huge pages, since the first touch of fresh
// memory, page by page, costs more than anything done with a record.
#pragma once

#include "platform/private.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace platform::world {

// The bytes behind a BigArray. Throws std::bad_alloc when the system has no more.
class CORVANA_PLATFORM_INTERNAL_EXPORT BigBuffer {
public:
  BigBuffer() = default;
  ~BigBuffer();
  BigBuffer(const BigBuffer&) = delete;
  BigBuffer& operator=(const BigBuffer&) = delete;

  char* data() const { return data_; }
  size_t size() const { return size_; }
  // Adds bytes at the end, uninitialized; answers where they begin.
  char* grow(size_t bytes);

private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Elements are kept as bytes: T must be trivially copyable (checked where
// elements are added, so that a class may hold a BigArray of a type it
// declares only).
template <typename T>
class BigArray {
public:
  T* begin() const { return reinterpret_cast<T*>(buffer_.data()); }
  T* end() const { return begin() + size(); }
  T* data() const { return begin(); }
  size_t size() const { return buffer_.size() / sizeof(T); }
  T& operator[](size_t i) const { return begin()[i]; }
  // A new element at the end, value-initialized.
  T& emplace_back() {
    static_assert(std::is_trivially_copyable_v<T>);
    return *new (buffer_.grow(sizeof(T))) T();
  }
  // n new elements at the end, copied from from.
  void append(const T* from, size_t n);

private:
  BigBuffer buffer_;
};

template <typename T>
void BigArray<T>::append(const T* from, size_t n) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (!n) return;
  char* to = buffer_.grow(n * sizeof(T));
  __builtin_memcpy(to, from, n * sizeof(T));
}

}  // namespace platform::world
