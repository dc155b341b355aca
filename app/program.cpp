#include "program.hpp"

#include "code_reader.hpp"
#include "console/console.hpp"
#include "console_view.hpp"
#include "service_registry.hpp"
#include "vault.hpp"

namespace codevault {

namespace {

bool RegisterServices() {
  ServiceRegistry<CodeReader>::Register();
  ServiceRegistry<ConsoleView>::Register();
  ServiceRegistry<Vault>::Register();
  return true;
}

}  // namespace

void Program::RunOneTimeSetUp() {
  // A function-local static runs its initialiser exactly once; if it throws, the error
  // reaches the caller and nothing counts as done.
  [[maybe_unused]] static const bool registered = RegisterServices();
}

void Program::Main([[maybe_unused]] std::span<const std::u16string> arguments) {
  // Every service is fetched where it is used; the registry owns them all.
  ServiceRegistry<ConsoleView>::Get().ShowIntro();
  ServiceRegistry<ConsoleView>::Get().ShowPrompt();
  const std::u16string code = ServiceRegistry<CodeReader>::Get().ReadCode();

  if (ServiceRegistry<Vault>::Get().TryUnlock(code)) {
    auto& view = ServiceRegistry<ConsoleView>::Get();
    view.ShowResult(ServiceRegistry<Vault>::Get().GetMessageText());
  } else {
    ServiceRegistry<ConsoleView>::Get().ShowFailure();
  }

  ServiceRegistry<ConsoleView>::Get().ShowClosing();
  console::WaitForKey();
}

}  // namespace codevault
