// Opens a web link in the user's browser or store app through xdg-open,
// started directly (no shell, the link is one argument) and not waited for.
// Only http:// and https:// links with a host, without user-info ("a@host"),
// backslashes, spaces, control characters, invisible or bidirectional
// formatting characters and with valid UTF-8 are opened; anything else is
// refused with one error line, which shows the link percent-encoded past
// ASCII. The program can be replaced (tests use a recorder script). Not here:
// checking that the page exists, or any other scheme (mailto:, file:, market:).
#pragma once
#include <string>
#include <string_view>

namespace ec::platform {

// True when the link passed the check and the program was started.
bool OpenUrl(std::string_view url);
// The check alone.
bool IsOpenableUrl(std::string_view url);

// The program started with the link as its only argument (default "xdg-open",
// looked up in PATH). Kept for the run.
void SetUrlOpenerProgram(std::string program);
const std::string& UrlOpenerProgram();

}  // namespace ec::platform
