#include "html/html.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

namespace html {

namespace {

// The entity for each byte that escaping replaces, empty for the others.
constexpr std::array<std::string_view, 256> MakeEntities() {
  std::array<std::string_view, 256> table{};
  table['&'] = "&amp;";
  table['\''] = "&#39;";
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  table['"'] = "&#34;";
  return table;
}
constexpr std::array<std::string_view, 256> kEntities = MakeEntities();

// The position of the first byte at or after `from` that escaping replaces,
// or text.size(). Most values (and every glyph path) hold none, so the scan
// takes sixteen bytes a step where the processor allows.
std::size_t NextSpecial(std::string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i amp = _mm_set1_epi8('&'), apos = _mm_set1_epi8('\''),
                lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'),
                quot = _mm_set1_epi8('"');
  for (; i + 16 <= text.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, apos)),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, gt)),
                     _mm_cmpeq_epi8(v, quot)));
    if (int mask = _mm_movemask_epi8(hit)) return i + __builtin_ctz(mask);
  }
#endif
  for (; i < text.size(); ++i) {
    if (!kEntities[static_cast<unsigned char>(text[i])].empty()) return i;
  }
  return i;
}

class Pool {
 public:
  std::unique_ptr<Buffer> Take() {
    if (free_.empty()) return std::make_unique<Buffer>();
    std::unique_ptr<Buffer> buffer = std::move(free_.back());
    free_.pop_back();
    return buffer;
  }
  void Release(std::unique_ptr<Buffer> buffer) {
    buffer->Clear();
    free_.push_back(std::move(buffer));
  }
  std::size_t size() const { return free_.size(); }

 private:
  std::vector<std::unique_ptr<Buffer>> free_;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // lives until the process ends
  return *pool;
}

// A buffer from the pool that goes back on every way out of the scope.
class PooledBuffer {
 public:
  PooledBuffer() : buffer_(TakeBuffer()) {}
  ~PooledBuffer() { ReleaseBuffer(std::move(buffer_)); }
  PooledBuffer(const PooledBuffer&) = delete;
  PooledBuffer& operator=(const PooledBuffer&) = delete;
  Buffer& operator*() { return *buffer_; }

 private:
  std::unique_ptr<Buffer> buffer_;
};

Status RenderInto(const Component::Markup& markup, const Context& ctx, Buffer& out) {
  Context inner = InitRenderState(ctx);
  ClearChildren(inner);
  return markup(inner, out);
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = NextSpecial(text, 0); i < text.size();
       i = NextSpecial(text, run)) {
    out.append(text.substr(run, i - run));
    out.append(kEntities[static_cast<unsigned char>(text[i])]);
    run = i + 1;
  }
  out.append(text.substr(run));
}

std::size_t EscapedSize(std::string_view text) {
  std::size_t size = text.size();
  for (std::size_t i = NextSpecial(text, 0); i < text.size();
       i = NextSpecial(text, i + 1)) {
    size += kEntities[static_cast<unsigned char>(text[i])].size() - 1;
  }
  return size;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void Buffer::AppendEscaped(std::string_view text) {
  // A byte grows to at most six: a draining buffer takes a long text in
  // pieces, so that it never holds much more than its limit.
  const std::size_t piece = limit_ == std::string::npos ? text.size() : limit_ / 6 + 1;
  do {
    std::string_view part = text.substr(0, piece);
    html::AppendEscaped(data_, part);
    if (data_.size() >= limit_) Spill();
    text.remove_prefix(part.size());
  } while (!text.empty());
}

void Buffer::DrainInto(Writer& sink, std::size_t limit) {
  sink_ = &sink;
  limit_ = limit;
  if (data_.size() >= limit_) Spill();
}

void Buffer::Spill() {
  if (drained_.ok() && !data_.empty()) {
    WriteResult result = sink_->Write(data_);
    if (!result.status.ok()) {
      drained_ = result.status;
    } else if (result.written < data_.size()) {
      drained_ = Status::Fail("short write");
    }
  }
  data_.clear();
}

Status Buffer::Drain() {
  if (sink_) Spill();
  return drained_;
}

namespace {

// Gives `advice` for the whole pages of `alignment` bytes that lie in the
// `size` bytes from `data`: a hint, whose refusal changes nothing.
[[maybe_unused]] void Advise(const char* data, std::size_t size, std::uintptr_t alignment,
                             int advice) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t from = (begin + alignment - 1) & ~(alignment - 1);
  const std::uintptr_t to = (begin + size) & ~(alignment - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, advice);
}

}  // namespace

void Buffer::Reserve(std::size_t bytes) {
  if (limit_ != std::string::npos) bytes = std::min(bytes, 2 * limit_);
  data_.reserve(bytes);
  [[maybe_unused]] constexpr std::uintptr_t kPage = 4096, kHuge = std::uintptr_t{2} << 20;
#if defined(MADV_HUGEPAGE)
  // A page of many megabytes is written once from start to end: in pages of
  // 2 MiB where the system allows, its first touch costs a fault per 2 MiB
  // rather than one per 4 KiB.
  if (data_.capacity() >= 4 * kHuge)
    Advise(data_.data(), data_.capacity(), kHuge, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
  // A buffer of hundreds of kilobytes is mapped in one call rather than a
  // fault at a time as the page is written (older kernels refuse it, and
  // the faults then come as before).
  if (data_.capacity() >= 64 * kPage)
    Advise(data_.data(), bytes, kPage, MADV_POPULATE_WRITE);
#endif
}

std::unique_ptr<Buffer> TakeBuffer() { return ThePool().Take(); }

void ReleaseBuffer(std::unique_ptr<Buffer> buffer) {
  if (buffer) ThePool().Release(std::move(buffer));
}

std::size_t PooledBuffers() { return ThePool().size(); }

Context InitRenderState(const Context& ctx) {
  if (ctx.state_) return ctx;
  Context derived = ctx;
  derived.state_ = std::make_shared<RenderState>();
  return derived;
}

Context& ClearChildren(Context& ctx) {
  if (ctx.state()) ctx.state()->children = nullptr;
  return ctx;
}

Status Component::Render(const Context& ctx, Writer& out) const {
  if (Buffer* direct = out.AsBuffer()) return RenderInto(markup_, ctx, *direct);

  PooledBuffer buffer;
  Status status = RenderInto(markup_, ctx, *buffer);
  if (!status.ok()) return status;
  WriteResult result = out.Write((*buffer).view());
  if (!result.status.ok()) return result.status;
  if (result.written < (*buffer).size()) return Status::Fail("short write");
  return Status::Ok();
}

}  // namespace html
