#pragma once

#include <exception>
#include <memory>
#include <vector>

namespace codevault {

// One slot per service type for the whole process. Register makes a new instance with
// the type's parameterless constructor and puts it in the slot; Get returns the instance
// in the slot. Single-threaded by design: all registration happens before the first Get.
template <typename T>
class ServiceRegistry {
 public:
  ServiceRegistry() = delete;

  static void Register() {
    // Created before anything is stored, so a throwing constructor leaves the slot as it
    // was. Earlier instances are kept alive, untouched, until the process ends: a
    // reference handed out by an earlier Get never dangles.
    auto instance = std::make_unique<T>();
    Instances().push_back(std::move(instance));
  }

  // Throws std::exception when no instance was registered.
  static T& Get() {
    auto& instances = Instances();
    if (instances.empty()) {
      throw std::exception();
    }
    return *instances.back();
  }

 private:
  // The last element is the registered instance.
  static std::vector<std::unique_ptr<T>>& Instances() {
    static std::vector<std::unique_ptr<T>> instances;
    return instances;
  }
};

}  // namespace codevault
