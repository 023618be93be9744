// What a record file may be on Linux: a pipe and a device are refused without waiting
// for a reader, as is a file nobody may write, root included.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "click/record_file.hpp"

namespace {

TEST(RecordFilePosixTest, RefusesWhatIsNoWritableRegularFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("record_file_posix_test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        // No reader: an open would wait for one for ever.
        {pipe, "it is a pipe, not a file"},
        {"/dev/null", "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        for (const RecordFile::Mode mode : {RecordFile::Mode::append, RecordFile::Mode::replace}) {
            const RecordFile file(c.path, mode);
            EXPECT_FALSE(file.is_open()) << c.path;
            EXPECT_EQ(file.error(), c.error) << c.path;
        }
    }
    // A read-only attribute, which root may not open for writing either (in a
    // container whose /sys is mounted read-only, the mount says no first).
    const RecordFile attribute("/sys/kernel/uevent_seqnum", RecordFile::Mode::append);
    EXPECT_FALSE(attribute.is_open());
    EXPECT_TRUE(attribute.error() == "Permission denied" ||
                attribute.error() == "Read-only file system")
        << attribute.error();
    if (::geteuid() != 0) {
        const std::string read_only = (folder / "read-only.csv").string();
        ASSERT_TRUE(RecordFile(read_only, RecordFile::Mode::append).is_open());
        std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
        EXPECT_EQ(RecordFile(read_only, RecordFile::Mode::append).error(), "Permission denied");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
