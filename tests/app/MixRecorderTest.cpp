// The --audio-out file, opened close-on-exec like every file the game writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "app/MixRecorder.h"

namespace ec::app {
namespace {
namespace fs = std::filesystem;

// The flags of this process's descriptor open on `file`, or -1.
int DescriptorFlagsOf(const fs::path& file) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(entry.path(), linkError) == file) return ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    }
    return -1;
}

TEST(MixRecorder, TheFileIsNotInheritedByAProgramTheGameStarts) {
    const fs::path file = fs::temp_directory_path() / ("ec-mix-" + std::to_string(::getpid()) + ".wav");
    {
        MixRecorder recorder;
        ASSERT_TRUE(recorder.Open(file.string(), 48000));
        const int flags = DescriptorFlagsOf(file);
        ASSERT_GE(flags, 0);
        EXPECT_TRUE(flags & FD_CLOEXEC);
        recorder.Close();
    }
    EXPECT_EQ(fs::file_size(file), 44u);  // the header of an empty recording
    fs::remove(file);
}

}  // namespace
}  // namespace ec::app
