/*
 * Checks that one-time setup registers a CodeReader, a ConsoleView and a Vault, the vault holding
 * the built-in sealed message and no plaintext, and that a second setup call leaves the same three
 * instances registered.
 */
#include <gtest/gtest.h>

#include "code_reader.hpp"
#include "console_view.hpp"
#include "program.hpp"
#include "sealed_message.hpp"
#include "service_registry.hpp"
#include "vault.hpp"

namespace codevault {
namespace {

TEST(ProgramSetUpTest, RegistersTheThreeServicesOnce) {
  Program::RunOneTimeSetUp();
  CodeReader& reader = ServiceRegistry<CodeReader>::Get();
  ConsoleView& view = ServiceRegistry<ConsoleView>::Get();
  Vault& vault = ServiceRegistry<Vault>::Get();
  EXPECT_EQ(vault.SealedMessage,
            Vault::Bytes(BuiltInSealedMessage.begin(), BuiltInSealedMessage.end()));
  EXPECT_FALSE(vault.Plaintext.has_value());

  Program::RunOneTimeSetUp();  // does nothing the second time
  // Comparing addresses shows that no registration ran again, since a second Register puts a new
  // instance in the slot.
  EXPECT_EQ(&ServiceRegistry<CodeReader>::Get(), &reader);
  EXPECT_EQ(&ServiceRegistry<ConsoleView>::Get(), &view);
  EXPECT_EQ(&ServiceRegistry<Vault>::Get(), &vault);
}

}  // namespace
}  // namespace codevault
