// In a sticky folder that everyone may write (like /tmp), another user can plant a link under the
// name of an output. pcx2png follows an output link there only as the kernel's protected_symlinks
// rule allows: when the link is the user's own or the folder owner's. The rule holds whatever the
// machine's setting, for root and for an ordinary user, for -o and for the default output name.
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string ProtectedSymlinks = "/proc/sys/fs/protected_symlinks";
const std::vector<uint8_t> Notes{'n', 'o', 't', 'e', 's'};
constexpr uid_t Attacker = 42424; // a user that exists nowhere but owns the planted links

std::optional<std::string> readSetting()
{
    std::ifstream in(ProtectedSymlinks);
    std::string value;
    if (!(in >> value))
        return std::nullopt;
    return value;
}

bool writeSetting(const std::string &value)
{
    std::ofstream out(ProtectedSymlinks);
    out << value << '\n';
    out.flush();
    return bool(out) && readSetting() == value;
}

// The machine-wide setting while it lives, put back as it was afterwards.
class SettingFor
{
public:
    SettingFor(const std::string &original, const std::string &value)
        : original_(original), changed_(value != original), ok_(!changed_ || writeSetting(value))
    {}
    ~SettingFor()
    {
        if (changed_)
            writeSetting(original_);
    }
    SettingFor(const SettingFor &) = delete;
    SettingFor &operator=(const SettingFor &) = delete;
    bool ok() const { return ok_; }

private:
    std::string original_;
    bool changed_, ok_;
};

struct Follower {
    std::string name;
    std::pair<uid_t, gid_t> user;
};

struct Case {
    std::string link; // in the shared folder
    bool followed;
};

void plant(const std::string &target, const std::string &link, uid_t owner)
{
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
    ASSERT_EQ(::lchown(link.c_str(), owner, gid_t(-1)), 0) << link;
}

TEST(Pcx2pngSharedFolder, OnlyLinksOfTheUserOrTheFolderOwnerAreFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make links that belong to other users";
    const auto nobody = unprivilegedUser();
    std::vector<Follower> followers{{"root", {0, 0}}};
    if (nobody)
        followers.push_back({"nobody", *nobody});
    else
        std::cout << "[  NOTE    ] no user 'nobody': only root follows the links\n";

    const std::optional<std::string> original = readSetting();
    std::vector<std::string> settings;
    if (original) {
        settings.push_back(*original);
        // The protection is only ever raised for a moment, never lowered: a test killed meanwhile
        // must not leave the machine less protected than it was.
        if (*original != "0")
            std::cout << "[  NOTE    ] " << ProtectedSymlinks << " is " << *original
                      << " here and is not lowered to 0 for the test\n";
        else if (SettingFor(*original, "1").ok())
            settings.push_back("1");
        else
            std::cout << "[  NOTE    ] cannot change " << ProtectedSymlinks << ": tested as 0 only\n";
    } else {
        settings.push_back("");
        std::cout << "[  NOTE    ] no " << ProtectedSymlinks << " to read\n";
    }

    for (const Follower &follower : followers) {
        const auto [uid, gid] = follower.user;
        TempFolder top;
        ::chmod(top.path().c_str(), 0755);
        const std::string home = top.file("home"), shared = top.file("shared");
        ::mkdir(home.c_str(), 0755);
        ASSERT_EQ(::chown(home.c_str(), uid, gid), 0);
        ::mkdir(shared.c_str(), 0755);
        ::chmod(shared.c_str(), 01777); // owned by root, like /tmp
        const std::string notes = home + "/notes.txt";
        writeFile(shared + "/photo.pcx", tinyPcx());
        ::chmod((shared + "/photo.pcx").c_str(), 0644);

        const std::vector<Case> cases{
            {"planted.png", false},     // the attacker's
            {"own.png", true},          // the follower's own
            {"folder-owner.png", true}, // root's, who owns the folder
            {"chain.png", false},       // the follower's own, naming the attacker's
            {"photo.png", false},       // the attacker's, under the default output name
        };
        plant(notes, shared + "/planted.png", Attacker);
        plant(notes, shared + "/own.png", uid);
        plant(notes, shared + "/folder-owner.png", 0);
        plant("planted.png", shared + "/chain.png", uid);
        plant(notes, shared + "/photo.png", Attacker);

        ProcessSetup asFollower;
        asFollower.user = follower.user;
        const ProcessRun probe = runPcx2png({"--version"}, asFollower);
        if (probe.exitCode == 127) {
            std::cout << "[  NOTE    ] " << follower.name << " cannot run " << PCX2PNG_PATH << ": skipped\n";
            continue;
        }
        for (const std::string &setting : settings) {
            for (const Case &c : cases) {
                writeFile(notes, Notes);
                ASSERT_EQ(::chown(notes.c_str(), uid, gid), 0);
                const std::string link = shared + "/" + c.link;
                const std::string what = follower.name + ", protected_symlinks=" + setting + ", " + c.link;
                // The default output name of photo.pcx is photo.png; the others are named with -o.
                const std::vector<std::string> args = c.link == "photo.png"
                    ? std::vector<std::string>{shared + "/photo.pcx"}
                    : std::vector<std::string>{"-o", link, shared + "/photo.pcx"};
                ProcessRun r;
                {
                    SettingFor during(original.value_or(""), setting);
                    r = runPcx2png(args, asFollower);
                }
                struct stat st {};
                EXPECT_EQ(::lstat(link.c_str(), &st), 0) << what;
                EXPECT_TRUE(S_ISLNK(st.st_mode)) << what << ": the link stays";
                if (c.followed) {
                    EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err;
                    EXPECT_TRUE(decodePngFile(notes).ok) << what;
                } else {
                    EXPECT_EQ(r.exitCode, 4) << what;
                    EXPECT_EQ(r.err,
                              "pcx2png: " + shared + "/photo.pcx: cannot write " + link
                                  + ": is another user's symbolic link in a shared folder\n")
                        << what;
                    EXPECT_EQ(readFile(notes), Notes) << what;
                }
            }
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), {}), 1) << "nothing but notes.txt";
    }
}

} // namespace
