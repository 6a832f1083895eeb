// The files beside links.yaml that go with the page: a relative address of
// the page names one, and a run copies it into dist at the same path.
#ifndef LINKPAGE_FILES_LOCAL_FILES_H_
#define LINKPAGE_FILES_LOCAL_FILES_H_

#include <string>
#include <string_view>

#include "base/status.h"

namespace linkpage {

// The path of the file that `address` names beside the list, when it names
// one plainly: a relative path (no scheme, no "/" or "\" first, no "?",
// "#" or "%" part, no control character) of parts that are neither empty
// nor "..", the parts "." dropped, that is neither an output of the run
// ("index.html", "styles.css") nor "dist" or a path below it. Empty for any
// other address.
std::string LocalPath(std::string_view address);

// Opens the regular file `path` (as LocalPath gives it) in the folder
// `folder` for reading, following no symbolic link that leads out of the
// folder (nor any at all where the system cannot tell), and refuses, before
// a byte is read, anything but a regular file and a file of more than
// `limit` bytes. On success `*fd` is the caller's to close. A file that is
// not there fails with `*missing` (if not null) set. Messages name the file
// as `shown`.
Status OpenBeside(const std::string& folder, const std::string& path,
                  const std::string& shown, std::size_t limit, int* fd,
                  bool* missing = nullptr);

// Whether `folder`/dist holds `path` (as LocalPath gives it) as a regular
// file, through no symbolic link at its last part.
bool InDist(const std::string& folder, const std::string& path);

// Copies the rest of `from`, the file `shown` (at most `limit` bytes, as
// OpenBeside checked), to `to`, the new file `to_shown`.
Status CopyFile(int from, const std::string& shown, std::size_t limit, int to,
                const std::string& to_shown);

}  // namespace linkpage

#endif  // LINKPAGE_FILES_LOCAL_FILES_H_
