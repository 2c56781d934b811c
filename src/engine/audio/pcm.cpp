#include "engine/audio/pcm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

namespace engine {
namespace {

constexpr int kZeroCrossings = 16;  // each side of the kernel's middle
constexpr int kTableSteps = 512;    // kernel values per unit, read between by straight lines

// The kernel at distances 0 .. kZeroCrossings: sinc under a Blackman window.
const std::array<float, kZeroCrossings * kTableSteps + 2>& Kernel() {
  static const auto table = [] {
    std::array<float, kZeroCrossings * kTableSteps + 2> t{};
    constexpr double pi = 3.14159265358979323846;
    for (size_t i = 0; i < t.size(); ++i) {
      double x = static_cast<double>(i) / kTableSteps;
      if (x >= kZeroCrossings) continue;
      double sinc = x == 0.0 ? 1.0 : std::sin(pi * x) / (pi * x);
      double w = 0.5 + 0.5 * x / kZeroCrossings;  // 0.5 .. 1: the window's right half
      double blackman = 0.42 - 0.5 * std::cos(2 * pi * w) + 0.08 * std::cos(4 * pi * w);
      t[i] = static_cast<float>(sinc * blackman);
    }
    return t;
  }();
  return table;
}

float KernelAt(float distance) {
  const auto& t = Kernel();
  float x = std::fabs(distance) * kTableSteps;
  auto i = static_cast<size_t>(x);
  if (i + 1 >= t.size()) return 0.0f;
  float f = x - static_cast<float>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Each output sample weighed afresh: for rates with no small common step.
std::vector<float> ResampleSlowly(const std::vector<float>& in, int from, int to) {
  const auto n = static_cast<long long>(in.size());
  const auto outCount = static_cast<size_t>(std::llround(static_cast<double>(n) * to / from));
  const float cut = std::min(1.0f, static_cast<float>(to) / static_cast<float>(from));
  const double reach = kZeroCrossings / cut, step = static_cast<double>(n) / outCount;
  std::vector<float> out(outCount);
  for (size_t j = 0; j < outCount; ++j) {
    double pos = static_cast<double>(j) * step;
    float sum = 0.0f;
    for (auto k = static_cast<long long>(std::ceil(pos - reach)); k <= pos + reach; ++k) {
      long long wrapped = ((k % n) + n) % n;
      sum += in[static_cast<size_t>(wrapped)] *
             KernelAt(static_cast<float>(static_cast<double>(k) - pos) * cut) * cut;
    }
    out[j] = sum;
  }
  return out;
}

std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
  if (from == to) return in;
  const long long n = static_cast<long long>(in.size());
  // Output sample j sits at input position j * down / up: at one of `up` places between two
  // input samples, and each place has its own row of weights, made once.
  const long long g = std::gcd(from, to);
  const long long up = to / g, down = from / g;
  if (up > 4096) return ResampleSlowly(in, from, to);  // rates without a small common step
  const auto outCount = static_cast<size_t>((n * up + down / 2) / down);
  // Going down, the kernel widens to cut what the lower rate cannot carry.
  const float cut = std::min(1.0f, static_cast<float>(to) / static_cast<float>(from));
  const auto half = static_cast<long long>(std::ceil(kZeroCrossings / cut));
  const auto taps = static_cast<size_t>(2 * half);
  std::vector<float> weights(static_cast<size_t>(up) * taps);
  for (long long phase = 0; phase < up; ++phase)
    for (size_t t = 0; t < taps; ++t) {
      double distance = static_cast<double>(static_cast<long long>(t) - half + 1) -
                        static_cast<double>(phase) / static_cast<double>(up);
      weights[static_cast<size_t>(phase) * taps + t] =
          KernelAt(static_cast<float>(distance) * cut) * cut;
    }
  std::vector<float> out(outCount);
  for (size_t j = 0; j < outCount; ++j) {
    long long at = static_cast<long long>(j) * down;
    long long whole = at / up, phase = at % up;
    const float* w = &weights[static_cast<size_t>(phase) * taps];
    long long first = whole - half + 1;
    float sum = 0.0f;
    if (first >= 0 && first + static_cast<long long>(taps) <= n) {
      const float* x = &in[static_cast<size_t>(first)];
      for (size_t t = 0; t < taps; ++t) sum += x[t] * w[t];
    } else {  // near an end: read round the circle
      for (size_t t = 0; t < taps; ++t) {
        long long k = (first + static_cast<long long>(t)) % n;
        sum += in[static_cast<size_t>(k < 0 ? k + n : k)] * w[t];
      }
    }
    out[j] = sum;
  }
  return out;
}

}  // namespace

std::vector<uint8_t> ToPcm(const std::vector<float>& samples, int rate, PcmFormat out) {
  if (samples.empty() || rate <= 0 || !out.writable()) return {};
  std::vector<float> mono = Resample(samples, rate, out.rate);
  std::vector<uint8_t> pcm(mono.size() * static_cast<size_t>(out.frameBytes()));
  uint8_t* at = pcm.data();
  for (float s : mono) {
    s = std::clamp(s, -1.0f, 1.0f);
    for (int c = 0; c < out.channels; ++c) {
      if (out.float32) {
        std::memcpy(at, &s, 4);
        at += 4;
      } else {
        auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
        std::memcpy(at, &v, 2);
        at += 2;
      }
    }
  }
  return pcm;
}

}  // namespace engine
