#include "peg/PegImageConvert.h"

#include <algorithm>

#include "peg/PegBitmap.h"

PegImageConvert::PegImageConvert() = default;

PegImageConvert::~PegImageConvert() {
  for (Frame& f : frames_) PegBitmap::destroy(f.bitmap);
}

void PegImageConvert::configure(int, int inputSize, int) {
  inputSize_ = inputSize > 0 ? static_cast<std::size_t>(inputSize) : defaultInputSize;
}

void PegImageConvert::setCallback(Callback callback) { callback_ = std::move(callback); }

std::size_t PegImageConvert::offer(const std::uint8_t* data, std::size_t count) {
  if (!data || inputEnded_) return 0;
  const std::size_t take = std::min(count, inputSize_);
  input_.insert(input_.end(), data, data + take);
  return take;
}

void PegImageConvert::endInput() { inputEnded_ = true; }

void PegImageConvert::consume(std::size_t n) { used_ = std::min(input_.size(), used_ + n); }

bool PegImageConvert::needData() {
  if (inputEnded_) return false;
  if (used_ > 0) {
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ = 0;
  }
  const std::size_t before = input_.size();
  if (!raise(Event::dataRequest)) inputEnded_ = true;
  // A callback that hands over nothing has nothing more to give.
  if (input_.size() == before) inputEnded_ = true;
  return input_.size() > before;
}

bool PegImageConvert::raise(Event event) { return callback_ ? callback_(*this, event) : event != Event::dataRequest; }

bool PegImageConvert::fail(const std::string& text) {
  if (!failed_) {
    failed_ = true;
    error_ = text;
    raise(Event::error);
  }
  return false;
}

bool PegImageConvert::addFrame(PegBitmap* bitmap, const FrameInfo& info, std::vector<std::uint32_t> colors) {
  frames_.push_back(Frame{bitmap, info, std::move(colors)});
  ++doneInRead_;
  --wanted_;
  if (!raise(Event::frameDone)) stopped_ = true;
  return true;
}

bool PegImageConvert::endImage() {
  ended_ = true;
  if (!raise(Event::imageDone)) stopped_ = true;
  return true;
}

int PegImageConvert::readImage(int frames) {
  if (failed_ || ended_ || frames <= 0) return 0;
  wanted_ = frames;
  doneInRead_ = 0;
  stopped_ = false;
  const bool ok = decode();
  wanted_ = 0;
  return ok && !failed_ && doneInRead_ > 0 ? 1 : 0;
}

void PegImageConvert::complete() {
  for (Frame& f : frames_) {
    if (f.bitmap && f.bitmap->bitsPerPixel == 8 && !f.colors.empty() && !f.bitmap->palette)
      f.bitmap->ownPalette(f.colors.data(), static_cast<int>(f.colors.size()));
  }
}

PegBitmap* PegImageConvert::bitmap(int frame) const {
  return frame >= 0 && frame < frameCount() ? frames_[frame].bitmap : nullptr;
}

PegBitmap* PegImageConvert::takeBitmap(int frame) {
  if (frame < 0 || frame >= frameCount()) return nullptr;
  PegBitmap* b = frames_[frame].bitmap;
  frames_[frame].bitmap = nullptr;
  return b;
}

const PegImageConvert::FrameInfo* PegImageConvert::frameInfo(int frame) const {
  return frame >= 0 && frame < frameCount() ? &frames_[frame].info : nullptr;
}
