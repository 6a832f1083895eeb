// What a program of ours sets up before anything else runs, so that no
// descriptor, signal or allocation failure can end it other than through a
// message and its failure status.
#ifndef LINKPAGE_BASE_PROCESS_H_
#define LINKPAGE_BASE_PROCESS_H_

namespace linkpage {

// - Descriptors 0, 1 and 2 that are closed at start are opened to
//   /dev/null, read only: the program's own files can then never take their
//   numbers (and receive what is meant for standard error), while a write
//   to them still fails as it would on a closed descriptor.
// - SIGPIPE and SIGXFSZ are ignored, so that a write to a pipe without a
//   reader or past the file-size limit fails with EPIPE or EFBIG and is
//   reported like any other failed write.
// - A failed allocation anywhere writes "out of memory: ..." to standard
//   error and ends the process with `failure_status` at once.
// Returns false when a closed descriptor cannot be filled; the caller then
// ends with its failure status without writing anything.
bool PrepareProcess(int failure_status);

}  // namespace linkpage

#endif  // LINKPAGE_BASE_PROCESS_H_
