// linkpage: builds dist/index.html and dist/styles.css from links.yaml in the
// working directory. Takes no arguments; prints only a failure, on standard
// error, and then exits with status 2.
#include <cstdio>
#include <string>

#include "base/process.h"
#include "main/run.h"

int main() {
  constexpr int kFailed = 2;
  if (!linkpage::PrepareProcess(kFailed)) return kFailed;
  linkpage::Status status = linkpage::BuildSite();
  if (status.ok()) return 0;
  const std::string& message = status.message();
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  return kFailed;
}
