// The score server's address: from the environment when it names a web address, else the build's.
#include "online/score_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The build's own address is read first with the variable unset. Each case then sets the variable:
// web addresses come back with every trailing slash removed. Empty, non-http(s), host-less,
// space-containing or scheme-less values all fall back to that built address.
TEST(ScoreServer, TakesAWebAddressFromTheEnvironment) {
    // Unsetting first makes `built` the build's own address rather than whatever the environment
    // held.
    unsetenv("COOPWARD_SCORE_SERVER");
    const std::string built = ScoreServerBase();
    ASSERT_TRUE(built.starts_with("http://") || built.starts_with("https://")) << built;
    EXPECT_FALSE(built.ends_with("/"));
    struct Case {
        const char* value;
        std::string base;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://scores.example.org/games/", "https://scores.example.org/games"},
        {"http://localhost:9000//", "http://localhost:9000"},
        {"", built},
        {"ftp://scores.example.org", built},
        {"file:///etc/passwd", built},
        {"scores.example.org", built},
        {"http://", built},
        {"http:///path", built},
        {"http://bad host/", built},
    };
    for (const Case& c : cases) {
        setenv("COOPWARD_SCORE_SERVER", c.value, 1);
        EXPECT_EQ(ScoreServerBase(), c.base) << c.value;
    }
    // Unset again so that tests run after this one see the build's address.
    unsetenv("COOPWARD_SCORE_SERVER");
}

// Each address appends a query to the base's /cgi/version.pl; the submission carries its text
// unchanged as the inf parameter.
TEST(ScoreServer, BuildsTheGamesThreeAddresses) {
    const std::string base = "http://127.0.0.1:1234";
    EXPECT_EQ(VersionCheckAddress(base), "http://127.0.0.1:1234/cgi/version.pl?version&prg=Coopward");
    EXPECT_EQ(SubmissionAddress(base, "Ab12"),
              "http://127.0.0.1:1234/cgi/version.pl?hs&prg=Coopward&inf=Ab12");
    EXPECT_EQ(OnlineTableAddress(base), "http://127.0.0.1:1234/cgi/version.pl?prg=Coopward&show&type=0");
}
