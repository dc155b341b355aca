// Times one full key derivation (10,100,000 SHA-384 digests) with our kernels and with
// OpenSSL, and prints how many times faster ours is.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/sha384.hpp"
#include "openssl_derivation.hpp"
#include "speedup_reporter.hpp"
#include "vault.hpp"

namespace codevault::bench {
namespace {

constexpr std::u16string_view Code = u"123456";
constexpr std::string_view CodeUtf8 = "123456";
constexpr char OpenSslName[] = "OpenSslEvp";

void DeriveWith(benchmark::State& state, crypto::Sha384Kernel kernel) {
  crypto::Sha384& hasher = Vault::Hasher();
  const crypto::Sha384Kernel previous = hasher.ActiveKernel();
  hasher.UseKernel(kernel);
  state.SetLabel(std::string(crypto::Sha384KernelName(kernel)));
  Vault vault;
  for (auto _ : state) {
    crypto::Sha384Digest key = vault.DeriveKey(Code);
    benchmark::DoNotOptimize(key);
  }
  hasher.UseKernel(previous);
}

void DeriveWithOpenSsl(benchmark::State& state) {
  OpenSslDerivation openSsl;
  const std::span<const std::uint8_t> code(reinterpret_cast<const std::uint8_t*>(CodeUtf8.data()),
                                           CodeUtf8.size());
  for (auto _ : state) {
    crypto::Sha384Digest key =
        openSsl.DeriveKey(code, Vault::KeyDerivationRounds, Vault::DiscardedHashesPerRound);
    benchmark::DoNotOptimize(key);
  }
}

void Register() {
  const crypto::Sha384Kernel dispatched = Vault::Hasher().ActiveKernel();
  const auto configure = [](benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
  };
  configure(benchmark::RegisterBenchmark("DeriveKey/dispatched", DeriveWith, dispatched));
  // Every kernel this processor has by name too, so a machine that dispatches the widest
  // one still shows the speed of the others, down to the portable one.
  for (const crypto::Sha384Kernel kernel : crypto::AllSha384Kernels) {
    const std::string name = "DeriveKey/" + std::string(crypto::Sha384KernelName(kernel));
    if (!crypto::Sha384::KernelAvailable(kernel)) {
      std::printf("%s: not measured, this processor lacks its instructions\n", name.c_str());
      continue;
    }
    configure(benchmark::RegisterBenchmark(name.c_str(), DeriveWith, kernel));
  }
  configure(benchmark::RegisterBenchmark(OpenSslName, DeriveWithOpenSsl));
}

}  // namespace
}  // namespace codevault::bench

int main(int argc, char** argv) {
  // Defaults that the command line can override: several repetitions, interleaved at
  // random so a slow spell of a shared machine does not fall on one case only.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions.data(), interleaving.data(), aggregatesOnly.data()});
  int count = static_cast<int>(args.size());
  argv = args.data();
  argc = count;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  codevault::bench::Register();
  // Colour codes only for a terminal: a file of the results stays plain text.
  const bool toTerminal = isatty(fileno(stdout)) != 0;
  codevault::bench::SpeedupReporter reporter(codevault::bench::OpenSslName, toTerminal);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
