// Stream URLs in logs: the key and anything after it become "***".
#include <netanalyzer/UrlMask.h>

#include <gtest/gtest.h>

namespace {

TEST(UrlMask, StreamUrls) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"rtmp://h/app/KEY", "rtmp://h/app/***"},
        {"rtmp://h:1935/app/sub/KEY", "rtmp://h:1935/app/sub/***"},
        {"rtmp://h/app/KEY?add/key", "rtmp://h/app/***"},
        {"rtmp://h/app/KEY flashver=a/b", "rtmp://h/app/***"},
        {"rtmp://h/app/KEY#x", "rtmp://h/app/***"},
        {"rtmp://[::1]/app/KEY", "rtmp://[::1]/app/***"},
        {"rtmp://hostonly", "***"},
        {"KEYONLY", "***"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskStreamURL(c.url), c.logged) << c.url;
}

TEST(UrlMask, UrlsInsideLogTexts) {
    EXPECT_EQ(maskURLsInText("R,op@127.0.0.1,URL rtmp://h/app/KEY"), "R,op@127.0.0.1,URL rtmp://h/app/***");
    EXPECT_EQ(maskURLsInText("S,op@127.0.0.1,rtmp://h/app/KEY      "), "S,op@127.0.0.1,rtmp://h/app/***");
    EXPECT_EQ(maskURLsInText("PUBLISHER START"), "PUBLISHER START");
    EXPECT_EQ(maskURLsInText("url=rtmp://h/a/KEY tail"), "url=rtmp://h/a/***");
}

} // namespace
