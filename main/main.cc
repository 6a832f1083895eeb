// linkpage: builds dist/index.html and dist/styles.css from links.yaml in the
// working directory. Takes no arguments; prints only a failure, on standard
// error, and then exits with status 2.
#include <cstdio>

#include "main/run.h"

int main() {
  linkpage::Status status = linkpage::BuildSite();
  if (status.ok()) return 0;
  std::fputs(status.message().c_str(), stderr);
  std::fputc('\n', stderr);
  return 2;
}
