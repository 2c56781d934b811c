#pragma once
// Clips in the output's own format: the mixer plays them as they are, with nothing left for it
// to convert while a frame waits.
#include <cstdint>
#include <vector>

namespace engine {

struct PcmFormat {
  int rate = 0;
  int channels = 0;      // 0: a format this code cannot write
  bool float32 = false;  // else signed 16-bit, both in the machine's byte order
  bool operator==(const PcmFormat&) const = default;
  bool writable() const { return rate > 0 && channels > 0; }
  int frameBytes() const { return channels * (float32 ? 4 : 2); }
};

// Mono samples at `rate` as interleaved frames of `out`, the same sound on every channel,
// resampled by a windowed sinc that reads the sound as a circle: a loop's end runs into its
// start as smoothly as through its middle, and a sound that starts and ends in silence is the
// same as read between silences. Empty for an empty sound or a format it cannot write.
std::vector<uint8_t> ToPcm(const std::vector<float>& samples, int rate, PcmFormat out);

}  // namespace engine
