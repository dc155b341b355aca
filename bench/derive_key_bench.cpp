// Times one full key derivation (10,100,000 SHA-384 digests) with our kernels and with
// OpenSSL, and prints how many times faster ours is.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string_view>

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
  if (!crypto::Sha384::KernelAvailable(kernel)) {
    state.SkipWithError("kernel not available on this processor");
    return;
  }
  const crypto::Sha384Kernel previous = hasher.ActiveKernel();
  hasher.UseKernel(kernel);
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
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
  };
  configure(benchmark::RegisterBenchmark("DeriveKey/dispatched", DeriveWith, dispatched));
  configure(benchmark::RegisterBenchmark("DeriveKey/portable", DeriveWith,
                                         crypto::Sha384Kernel::Portable));
  configure(benchmark::RegisterBenchmark(OpenSslName, DeriveWithOpenSsl));
}

}  // namespace
}  // namespace codevault::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  codevault::bench::Register();
  codevault::bench::SpeedupReporter reporter(codevault::bench::OpenSslName);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
