/* The floor under one run of linkpage: what any program that turns
 * links.yaml into the two files must do, with no parsing and no rendering.
 * It opens links.yaml in the working directory and reads it whole, creates
 * dist, and writes dist/index.html and dist/styles.css of the sizes given
 * (those of the files that linkpage writes for the same list), each in one
 * write from memory, then closes the files, the last opened first.
 *
 * With --replace it writes each file as linkpage replaces its outputs: into
 * a new unnamed file in dist, linked under a passing name and renamed over
 * the old one, so that the old file stays whole until the new one is. On a
 * file system that writes back a renamed file's data at once (ext4), this
 * costs more than writing over the old file in place.
 *
 * With --chunked each file is written from one buffer of 1 MiB, filled once
 * and written as often as the size asks, as linkpage writes its page while
 * it makes it; with --sync each file is flushed (fsync) before its rename,
 * and dist after the renames, as linkpage does.
 *
 *   process_floor [--replace] [--chunked] [--sync] PAGE_BYTES STYLES_BYTES
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char *op, const char *path) {
  fprintf(stderr, "%s %s: %s\n", op, path, strerror(errno));
  return 2;
}

static int parse_size(const char *text, size_t *out) {
  char *end = NULL;
  unsigned long long value;
  errno = 0;
  value = strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') return 0;
  *out = (size_t)value;
  return 1;
}

static int write_all(int fd, const char *bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    bytes += n;
    size -= (size_t)n;
  }
  return 1;
}

static int replace = 0, chunked = 0, sync_files = 0;

enum { kChunk = 1 << 20 };

/* Writes `size` bytes to `fd`: from one buffer of that size filled in memory
 * first, or, chunked, from one buffer of 1 MiB written again and again. */
static int write_bytes(int fd, size_t size) {
  size_t buffer_size = chunked && size > kChunk ? kChunk : size;
  char *bytes = malloc(buffer_size ? buffer_size : 1);
  int ok = 1;
  if (bytes == NULL) return 0;
  memset(bytes, 'x', buffer_size);
  while (ok && size > 0) {
    size_t part = size < buffer_size ? size : buffer_size;
    ok = write_all(fd, bytes, part);
    size -= part;
  }
  free(bytes);
  return ok;
}

/* Creates `name` in dist of `size` bytes. */
static int write_file(const char *name, size_t size, int *fd) {
  char path[64], passing[64];
  snprintf(path, sizeof path, "dist/%s", name);
  if (replace) {
    snprintf(passing, sizeof passing, "dist/.%s.floor", name);
    *fd = open("dist", O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
  } else {
    *fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  if (*fd < 0 || !write_bytes(*fd, size)) return 0;
  if (sync_files && fsync(*fd) != 0) return 0;
  if (replace) {
    if (linkat(*fd, "", AT_FDCWD, passing, AT_EMPTY_PATH) != 0 ||
        rename(passing, path) != 0)
      return 0;
  }
  return 1;
}

int main(int argc, char **argv) {
  size_t page_size, styles_size, used = 0, cap = 1 << 16;
  int input, page, styles;
  char *text;
  struct stat st;

  for (; argc > 3 && strncmp(argv[1], "--", 2) == 0; --argc, ++argv) {
    if (strcmp(argv[1], "--replace") == 0) {
      replace = 1;
    } else if (strcmp(argv[1], "--chunked") == 0) {
      chunked = 1;
    } else if (strcmp(argv[1], "--sync") == 0) {
      sync_files = 1;
    } else {
      break;
    }
  }
  if (argc != 3 || !parse_size(argv[1], &page_size) ||
      !parse_size(argv[2], &styles_size)) {
    fputs(
        "usage: process_floor [--replace] [--chunked] [--sync] PAGE_BYTES STYLES_BYTES\n",
        stderr);
    return 2;
  }

  input = open("links.yaml", O_RDONLY | O_CLOEXEC);
  if (input < 0) return fail("open", "links.yaml");
  if (fstat(input, &st) == 0 && st.st_size > 0) cap = (size_t)st.st_size + 1;
  text = malloc(cap);
  if (text == NULL) return fail("read", "links.yaml");
  for (;;) {
    ssize_t n;
    if (used == cap) {
      cap *= 2;
      text = realloc(text, cap);
      if (text == NULL) return fail("read", "links.yaml");
    }
    n = read(input, text + used, cap - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("read", "links.yaml");
    }
    if (n == 0) break;
    used += (size_t)n;
  }

  if (mkdir("dist", 0777) != 0 && errno != EEXIST) return fail("mkdir", "dist");
  if (!write_file("index.html", page_size, &page))
    return fail("write", "dist/index.html");
  if (!write_file("styles.css", styles_size, &styles))
    return fail("write", "dist/styles.css");
  if (sync_files) {
    int dist = open("dist", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dist < 0 || fsync(dist) != 0) return fail("flush", "dist");
    close(dist);
  }

  close(styles);
  close(page);
  close(input);
  free(text);
  return 0;
}
