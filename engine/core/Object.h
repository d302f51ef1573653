#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

#include "engine/core/ObjectStorage.h"

namespace engine {

// Identifies one live object: a slot in the object table and the generation of that slot.
// Once the object is gone the slot's generation moves on and the id reads as empty.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names an object
  bool operator==(const ObjectId&) const = default;
};

// Base of every named engine thing: game objects, components, data assets.
// Destroy() is deferred to the end of the frame; after that every Handle to the object reads
// as empty.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects are stored in blocks reused from free lists (ObjectStorage).
  static void* operator new(std::size_t size) { return ObjectStorage::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { ObjectStorage::Free(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::align_val_t align) noexcept { ::operator delete(block, align); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }

  const std::string& name() const { return _name; }
  virtual void setName(std::string n) { _name = std::move(n); }
  int32_t GetInstanceID() const { return static_cast<int32_t>(_id.index); }
  ObjectId id() const { return _id; }
  // True once destruction was asked for (the object still lives until the end of the frame).
  bool destroyRequested() const { return _destroyRequested; }

  // Asks for the object's destruction at the end of the current frame.
  static void Destroy(Object* obj);
  // Asks for destruction after `delaySeconds` of game time.
  static void Destroy(Object* obj, float delaySeconds);

  // Object behind an id, or null when it is gone.
  static Object* Find(ObjectId id);
  // The word holding the current generation of this object's slot: the object lives while
  // the word equals id().generation. Slots never move, so the word may be kept and read at
  // any later time. Once the object has retired, the word kNoGeneration itself (always 0).
  const uint32_t* generationWord() const { return _generationWord; }
  static constexpr uint32_t kNoGeneration = 0;

 protected:
  friend class Runtime;
  // Called by the runtime when a requested destruction is carried out. The default deletes
  // the object; owners (game objects for components, the asset store) override.
  virtual void ExecuteDestroy();
  // Marks the id dead so handles read empty; the destructor also does it.
  void Retire();

 private:
  std::string _name;
  ObjectId _id;
  const uint32_t* _generationWord = &kNoGeneration;
  bool _destroyRequested = false;
};

// A non-owning reference to an Object that reads as empty once the object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* obj) : _id(obj ? obj->id() : ObjectId{}) {}  // NOLINT: implicit by design
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& o) : _id(o.id()) {}  // NOLINT

  T* get() const {
    Object* o = Object::Find(_id);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return _id; }
  void Reset() { _id = {}; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  ObjectId _id;
};

// True when `o` names a live object (null-safe, like comparing a reference to null).
inline bool IsAlive(const Object* o) { return o && Object::Find(o->id()) == o; }

}  // namespace engine
