// A small HTML component facility: components that render into a writer
// under a context, in-memory buffers taken from a process-wide pool, and
// HTML text escaping.
#ifndef LINKPAGE_HTML_HTML_H_
#define LINKPAGE_HTML_HTML_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"

namespace html {

using linkpage::Status;

class Buffer;

// The outcome of one write: how many bytes the sink accepted, and whether
// it reported an error.
struct WriteResult {
  std::size_t written = 0;
  Status status;
};

// A byte sink.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual WriteResult Write(std::string_view bytes) = 0;
  // The in-memory buffer behind this writer, or null when it is not one.
  virtual Buffer* AsBuffer() { return nullptr; }
};

// A growable byte sequence; writing appends and never fails. A buffer
// that drains into a writer (DrainInto) holds no more than about its limit:
// whenever it reaches the limit, its content goes to the writer and it
// starts again, the memory reused.
class Buffer final : public Writer {
 public:
  WriteResult Write(std::string_view bytes) override {
    Append(bytes);
    return {bytes.size(), Status::Ok()};
  }
  Buffer* AsBuffer() override { return this; }

  void Append(std::string_view bytes) {
    data_.append(bytes);
    if (data_.size() >= limit_) Spill();
  }
  // Appends `text` after HTML text escaping.
  void AppendEscaped(std::string_view text);

  // What the buffer holds (of a draining buffer: since its last spill).
  std::string_view view() const { return data_; }
  std::size_t size() const { return data_.size(); }
  std::size_t capacity() const { return data_.capacity(); }
  // Makes room for `bytes` in all (for a draining buffer, at most twice its
  // limit), so that appends up to that size do not reallocate.
  void Reserve(std::size_t bytes);
  // Drops the content and keeps the capacity.
  void Clear() { data_.clear(); }

  // From now on, hands the content to `sink` whenever it holds `limit`
  // bytes or more. After the sink's first failure the content is dropped.
  void DrainInto(Writer& sink, std::size_t limit);
  // Hands what is left to the sink, and returns the sink's first failure,
  // if any, or "short write" if it took fewer bytes without one.
  Status Drain();

 private:
  void Spill();

  std::string data_;
  std::size_t limit_ = std::string::npos;
  Writer* sink_ = nullptr;
  Status drained_;
};

// The process-wide buffer pool, for one thread (the programs have no
// other). Taking yields an empty buffer (a new one when the pool holds none); releasing
// empties the buffer and keeps it, capacity and all, for a later take.
std::unique_ptr<Buffer> TakeBuffer();
void ReleaseBuffer(std::unique_ptr<Buffer> buffer);
// The number of buffers waiting in the pool.
std::size_t PooledBuffers();

class Component;

// What a rendering carries for the components it renders.
struct RenderState {
  // Content that a caller hands to a component to place inside its markup.
  const Component* children = nullptr;
};

// Handed by a caller to a rendering, and on by that rendering to the ones it
// starts. An empty context carries no render state.
class Context {
 public:
  RenderState* state() const { return state_.get(); }

 private:
  friend Context InitRenderState(const Context& ctx);
  std::shared_ptr<RenderState> state_;
};

// `ctx` itself if it carries a render state, else a context derived from it
// with a fresh state whose children slot is empty.
Context InitRenderState(const Context& ctx);
// Empties the children slot of the state that `ctx` carries.
Context& ClearChildren(Context& ctx);

// A component value. Its markup function writes into a buffer; rendering
// wraps it in the frame: write straight into a writer that is a buffer,
// otherwise into a pooled buffer that is copied to the writer in one write
// once complete.
class Component {
 public:
  using Markup = std::function<Status(const Context& ctx, Buffer& out)>;

  explicit Component(Markup markup) : markup_(std::move(markup)) {}

  // Returns the first failure unchanged: the markup's, the writer's, or
  // "short write" when the writer accepted fewer bytes without an error.
  Status Render(const Context& ctx, Writer& out) const;

 private:
  Markup markup_;
};

// HTML text escaping: & ' < > and the double quote become entities, in one
// pass; every other byte is copied unchanged.
std::string Escape(std::string_view text);
void AppendEscaped(std::string& out, std::string_view text);
// The length of `text` after escaping.
std::size_t EscapedSize(std::string_view text);

}  // namespace html

#endif  // LINKPAGE_HTML_HTML_H_
