#include "service_registry.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

namespace codevault {
namespace {

// Each test uses types of its own: slots live for the whole process.
struct NeverRegistered {};
struct Counter {
  int value = 0;
};
struct Replaced {
  static inline int constructed = 0;
  int serial = ++constructed;
};
struct Registered {};
struct NeighbourOfRegistered {};

// Fails on its second construction, so a first instance can sit in the slot.
struct FailsSecondTime {
  static inline int constructed = 0;
  int serial = 0;
  FailsSecondTime() : serial(++constructed) {
    if (serial == 2) throw std::runtime_error("construction failed");
  }
};

// Throws a general error, exactly std::exception and nothing more specific.
template <typename T>
void ExpectGetThrowsGeneralError() {
  try {
    ServiceRegistry<T>::Get();
    FAIL() << "Get returned for an empty slot";
  } catch (const std::exception& error) {
    EXPECT_EQ(typeid(error), typeid(std::exception));
  }
}

TEST(ServiceRegistryTest, GetOnAnEmptySlotThrowsTheGeneralError) {
  ExpectGetThrowsGeneralError<NeverRegistered>();
  ExpectGetThrowsGeneralError<NeverRegistered>();  // and the slot stays empty
}

TEST(ServiceRegistryTest, RepeatedGetsReturnOneObject) {
  ServiceRegistry<Counter>::Register();
  ServiceRegistry<Counter>::Get().value = 42;
  EXPECT_EQ(&ServiceRegistry<Counter>::Get(), &ServiceRegistry<Counter>::Get());
  EXPECT_EQ(ServiceRegistry<Counter>::Get().value, 42);
}

TEST(ServiceRegistryTest, ASecondRegisterReplacesAndLeavesTheFirstIntact) {
  ServiceRegistry<Replaced>::Register();
  Replaced& first = ServiceRegistry<Replaced>::Get();
  ServiceRegistry<Replaced>::Register();
  EXPECT_EQ(ServiceRegistry<Replaced>::Get().serial, 2);
  EXPECT_EQ(first.serial, 1) << "the earlier instance must stay untouched and alive";
}

TEST(ServiceRegistryTest, SlotsAreIndependent) {
  ServiceRegistry<Registered>::Register();
  ExpectGetThrowsGeneralError<NeighbourOfRegistered>();
}

TEST(ServiceRegistryTest, AThrowingConstructorLeavesTheSlotAsItWas) {
  ServiceRegistry<FailsSecondTime>::Register();
  EXPECT_THROW(ServiceRegistry<FailsSecondTime>::Register(), std::runtime_error);
  EXPECT_EQ(ServiceRegistry<FailsSecondTime>::Get().serial, 1);
}

}  // namespace
}  // namespace codevault
