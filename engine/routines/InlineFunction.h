#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

// A move-only callable that keeps callables of up to `Capacity` bytes inside itself, so that
// scheduling a delayed call or a tween with a small lambda does not touch the heap. Larger
// callables are kept on the heap. Built from an empty std::function or a null function
// pointer it is empty; calling an empty one does nothing and returns R{}.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT: implicit by design

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: implicit by design
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsStdFunction<D>::value) {
      if (f == nullptr) return;
    }
    if constexpr (FitsInline<D>) {
      ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
      _ops = &InlineOps<D>::ops;
    } else {
      ::new (static_cast<void*>(_storage)) D*(new D(std::forward<F>(f)));
      _ops = &HeapOps<D>::ops;
    }
  }

  InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return _ops != nullptr; }

  R operator()(Args... args) const {
    if (!_ops) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return _ops->call(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
  }

  void Reset() {
    if (_ops) {
      _ops->destroy(_storage);
      _ops = nullptr;
    }
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* dst, void* src);  // move-constructs into dst and destroys src
    void (*destroy)(void*);
  };
  template <class D>
  static constexpr bool FitsInline = sizeof(D) <= Capacity &&
                                     alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  struct InlineOps {
    static R Call(void* p, Args&&... a) { return (*static_cast<D*>(p))(std::forward<Args>(a)...); }
    static void Move(void* dst, void* src) {
      ::new (dst) D(std::move(*static_cast<D*>(src)));
      static_cast<D*>(src)->~D();
    }
    static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
    static constexpr Ops ops{&Call, &Move, &Destroy};
  };
  template <class D>
  struct HeapOps {
    static D*& Ptr(void* p) { return *static_cast<D**>(p); }
    static R Call(void* p, Args&&... a) { return (*Ptr(p))(std::forward<Args>(a)...); }
    static void Move(void* dst, void* src) { ::new (dst) D*(Ptr(src)); }
    static void Destroy(void* p) { delete Ptr(p); }
    static constexpr Ops ops{&Call, &Move, &Destroy};
  };

  void MoveFrom(InlineFunction& o) {
    if (o._ops) {
      o._ops->move(_storage, o._storage);
      _ops = o._ops;
      o._ops = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char _storage[Capacity];
  const Ops* _ops = nullptr;
};

}  // namespace engine
