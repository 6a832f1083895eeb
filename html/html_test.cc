/*
 * Checks escaping, the buffer pool, component rendering and draining buffers by exact bytes and
 * counts. TestWriter is the sink: its settings choose a full, short or failed write, and it
 * records what reached it and in how many calls. The pool is shared by the whole process, so the
 * tests that count its buffers compare with the count at their start or empty it first, and what
 * they take goes back.
 */
#include "html/html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace html {
namespace {

TEST(EscapeTest, ReplacesTheFiveBytesInOnePass) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"&", "&amp;"},
      {"'", "&#39;"},
      {"<", "&lt;"},
      {">", "&gt;"},
      {"\"", "&#34;"},
      {"a&b<c>d'e\"f", "a&amp;b&lt;c&gt;d&#39;e&#34;f"},
      // A replacement is not scanned again.
      {"&amp;", "&amp;amp;"},
      {"&&", "&amp;&amp;"},
      // Bytes of multi-byte UTF-8 sequences pass unchanged.
      {"ŠKODA Citroën 😀", "ŠKODA Citroën 😀"},
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Escape(c.in), c.out) << c.in;
    // EscapedSize adds up lengths without building the text, so it is held to the same expected
    // output separately.
    EXPECT_EQ(EscapedSize(c.in), c.out.size()) << c.in;
  }
}

TEST(EscapeTest, FindsEveryByteWhereverItStandsInALongText) {
  // Texts longer than one scan step, with the bytes at every offset.
  for (char special : std::string("&'<>\"")) {
    // With sixteen-byte steps, 40 bytes make two steps and a tail of eight scanned singly. Each
    // text holds two special bytes, mirrored: at 3 they stand at 3 and 36, in the first step and
    // the tail.
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, 'x');
      text[at] = special;
      text[39 - at] = special;
      std::string expected;
      // One-byte strings are too short for a sixteen-byte step, so the expected text comes from
      // the bytewise scan alone.
      for (char c : text)
        expected += c == special ? Escape(std::string(1, c)) : std::string(1, c);
      EXPECT_EQ(Escape(text), expected) << text;
      EXPECT_EQ(EscapedSize(text), expected.size()) << text;
    }
  }
}

TEST(BufferPoolTest, HandsBackEmptiedBuffersWithTheirCapacity) {
  std::unique_ptr<Buffer> buffer = TakeBuffer();
  ASSERT_EQ(buffer->size(), 0u);
  buffer->Append(std::string(10000, 'x'));
  std::size_t capacity = buffer->capacity();
  Buffer* address = buffer.get();
  ReleaseBuffer(std::move(buffer));

  std::unique_ptr<Buffer> again = TakeBuffer();
  // The pool hands out the buffer released last, so the same object returns whatever else it
  // holds.
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->size(), 0u);
  EXPECT_EQ(again->capacity(), capacity);

  // With the pool's buffer taken, the next take makes a new one.
  std::unique_ptr<Buffer> other = TakeBuffer();
  // Both buffers are alive here, so their addresses must differ.
  EXPECT_NE(other.get(), address);
  ReleaseBuffer(std::move(again));
  ReleaseBuffer(std::move(other));
}

// A writer that accepts at most `limit` bytes per write and may fail.
class TestWriter : public Writer {
 public:
  WriteResult Write(std::string_view bytes) override {
    ++writes;
    if (fail) {
      data.append(bytes.substr(0, accept));
      return {accept, Status::Fail("write out: No space left on device")};
    }
    std::size_t n = std::min(bytes.size(), accept);
    data.append(bytes.substr(0, n));
    return {n, Status::Ok()};
  }
  // By default every write is accepted whole.
  std::size_t accept = SIZE_MAX;
  bool fail = false;
  int writes = 0;
  std::string data;
};

Component Text(std::string text) {
  return Component([text](const Context&, Buffer& out) {
    out.Append(text);
    return Status::Ok();
  });
}

TEST(ComponentTest, WritesTheWholeOutputInOneWrite) {
  // The inner component is given a Buffer and writes straight into it, so only the outermost
  // rendering takes a pooled buffer and calls the writer.
  Component outer([](const Context& ctx, Buffer& out) {
    out.Append("<b>");
    Status s = Text("inner").Render(ctx, out);
    if (!s.ok()) return s;
    out.Append("</b>");
    return Status::Ok();
  });
  std::size_t pooled = PooledBuffers();
  TestWriter w;
  ASSERT_TRUE(outer.Render(Context(), w).ok());
  EXPECT_EQ(w.data, "<b>inner</b>");
  EXPECT_EQ(w.writes, 1);
  // The one buffer taken has gone back: a pool of 3 is still 3, while an empty pool now keeps the
  // buffer made for this rendering.
  EXPECT_EQ(PooledBuffers(), std::max<std::size_t>(pooled, 1));
}

TEST(ComponentTest, RenderingIntoABufferAppendsAndTakesNoBuffer) {
  Buffer target;
  target.Append("before|");
  // Empty the pool, so that any take would have to make a new buffer.
  std::vector<std::unique_ptr<Buffer>> held;
  while (PooledBuffers() > 0) held.push_back(TakeBuffer());
  ASSERT_TRUE(Text("page").Render(Context(), target).ok());
  EXPECT_EQ(target.view(), "before|page");
  // A buffer taken and released along the way would have left 1 here.
  EXPECT_EQ(PooledBuffers(), 0u);
  for (auto& b : held) ReleaseBuffer(std::move(b));
}

TEST(ComponentTest, ReturnsTheWritersErrorAndShortWrite) {
  TestWriter failing;
  failing.fail = true;
  failing.accept = 2;
  Status s = Text("abcdef").Render(Context(), failing);
  // The writer also took only 2 of 6 bytes, but its own error takes precedence over "short write".
  EXPECT_EQ(s.message(), "write out: No space left on device");
  EXPECT_EQ(failing.data, "ab");

  TestWriter short_writer;
  short_writer.accept = 4;
  s = Text("abcdef").Render(Context(), short_writer);
  EXPECT_EQ(s.message(), "short write");
  EXPECT_EQ(short_writer.data, "abcd");
  // The remaining two bytes are not retried.
  EXPECT_EQ(short_writer.writes, 1);
}

TEST(ComponentTest, StopsAtTheFirstFailureOfItsMarkup) {
  Component failing([](const Context&, Buffer& out) {
    out.Append("partial");
    return Status::Fail("inner failed");
  });
  TestWriter w;
  EXPECT_EQ(failing.Render(Context(), w).message(), "inner failed");
  // The partial output stays in the pooled buffer, which is emptied on release.
  EXPECT_EQ(w.writes, 0);
}

// A draining buffer hands on every byte in order, escaped or not, and never
// holds much more than its limit, however long a text it is given.
TEST(BufferTest, ADrainingBufferStaysNearItsLimitAndHandsOnEveryByte) {
  TestWriter sink;
  Buffer out;
  out.DrainInto(sink, 1000);
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    out.Append("<p>");
    // At a limit of 1000 the text is escaped in pieces of 1000 / 6 + 1 = 167 bytes.
    out.AppendEscaped(std::string(97, '&'));
    expected += "<p>";
    for (int k = 0; k < 97; ++k) expected += "&amp;";
  }
  const std::string long_text(100'000, '"');
  out.AppendEscaped(long_text);
  for (char c : long_text) expected += c == '"' ? "&#34;" : "";
  // Fewer than 1000 bytes are held before a piece, and a piece of quotes adds 167 * 5 = 835, so
  // the content peaks below 1835. The rest of the bound leaves room for the string's growth.
  EXPECT_LT(out.capacity(), std::size_t{4000});
  EXPECT_TRUE(out.Drain().ok());
  EXPECT_EQ(sink.data, expected);
}

TEST(BufferTest, ADrainingBufferKeepsTheSinksFirstFailure) {
  TestWriter sink;
  Buffer out;
  out.DrainInto(sink, 10);
  sink.accept = 4;
  // Ten bytes reach the limit, so this append already writes to the sink. Append returns nothing,
  // and the failure shows only at Drain.
  out.Append("0123456789");
  EXPECT_EQ(out.Drain().message(), "short write");
  TestWriter failing;
  failing.fail = true;
  failing.accept = 0;
  Buffer other;
  other.DrainInto(failing, 10);
  other.Append("0123456789");
  other.Append("more");
  EXPECT_EQ(other.Drain().message(), "write out: No space left on device");
  // The first failure is kept, so Drain drops "more" without calling the sink again.
  EXPECT_EQ(failing.writes, 1);
}

TEST(ContextTest, RenderStateIsMadeOnceAndChildrenDoNotLeakInward) {
  Context empty;
  EXPECT_EQ(empty.state(), nullptr);
  Context with = InitRenderState(empty);
  ASSERT_NE(with.state(), nullptr);
  EXPECT_EQ(InitRenderState(with).state(), with.state());

  Component child = Text("child");
  with.state()->children = &child;
  // Starts non-null, so that a null at the end proves that the probe ran and found the slot empty.
  const Component* seen = &child;
  Component probe([&seen](const Context& ctx, Buffer&) {
    seen = ctx.state()->children;
    return Status::Ok();
  });
  Buffer out;
  // Rendering clears the slot before the markup runs. The state is shared, not copied, so the slot
  // in with is emptied too.
  ASSERT_TRUE(probe.Render(with, out).ok());
  EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace html
