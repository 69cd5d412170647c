#include <netanalyzer/StreamingURLParser.h>

#include <j4sys_settings.h>

#include <regex>

namespace {
const char* const REGEX_URL_VALID_RFC3986_RTMP =
    "^(rtmp://([a-z0-9\\-._~%]+|\\[[a-f0-9:.]+\\]|\\[v[a-f0-9][a-z0-9\\-._~%!$&'()*+,;=:]+\\])(?::([0-9]+))?"
    "(?:/([a-z0-9\\-._~%!$&'()*+,;=:@]+))+)([?# ].*)?$";
const char* const REGEX_SERVER_NAME_TYPE =
    "(^(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-"
    "9])$)"
    "|(^\\[(?:(?:[A-F0-9]{1,4}:){7}[A-F0-9]{1,4}|(?:[A-F0-9]{1,4}:){6}:[A-F0-9]{1,4}|(?:[A-F0-9]{1,4}:){5}(?:"
    ":[A-F0-9]{1,4}){1,2}"
    "|(?:[A-F0-9]{1,4}:){4}(?::[A-F0-9]{1,4}){1,3}|(?:[A-F0-9]{1,4}:){3}(?::[A-F0-9]{1,4}){1,4}"
    "|(?:[A-F0-9]{1,4}:){2}(?::[A-F0-9]{1,4}){1,5}|[A-F0-9]{1,4}:(?::[A-F0-9]{1,4}){1,6}|(?:[A-F0-9]{1,4}:){"
    "1,7}:"
    "|:(?::[A-F0-9]{1,4}){1,7}|::)\\]$)"
    "|(^(?:[a-z0-9]+(?:-[a-z0-9]+)*\\.)+[a-z]{2,}$)";
const char* const REGEX_GET_APP_NAME = "rtmp://[^/]*/(.*)";
const char* const REGEX_EXTRACT_FLASHVER = ".*?\\bflashver=([^ ]*).*";

std::string settingOr(const char* key, const char* def) {
    char buf[256];
    if (j4sys_setting_get(key, def, buf, sizeof buf) < 0)
        return def;
    return buf;
}

// Regular-expression special characters of a domain taken literally.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}
} // namespace

const char* const StreamingURLParser::DEFAULT_RTMP_PORT = "1935";
const char* const StreamingURLParser::DEFAULT_FLASH_VERSION = "";
const char* const StreamingURLParser::OUTSIDE_DOMAIN_KEY = "streamingOutsideServiceDomain";
const char* const StreamingURLParser::OUTSIDE_DOMAIN_DEFAULT = "ustream.tv";

StreamingURLParser::StreamingURLParser(std::string outsideDomain) : mOutsideDomain(std::move(outsideDomain)) {
    if (mOutsideDomain.empty())
        mOutsideDomain = settingOr(OUTSIDE_DOMAIN_KEY, OUTSIDE_DOMAIN_DEFAULT);
}

void StreamingURLParser::clear() {
    mUrl.clear();
    mServer.clear();
    mPort.clear();
    mRtmpUrlWithKey.clear();
    mRtmpUrl.clear();
    mStreamKey.clear();
    mValid = false;
    mType = SERVER_NONE;
    mUstream = false;
    mAddKey.clear();
    mFlashVer.clear();
}

int StreamingURLParser::serverNameType(const std::string& name) {
    static const std::regex re(REGEX_SERVER_NAME_TYPE, std::regex::icase | std::regex::ECMAScript);
    std::smatch m;
    if (!std::regex_match(name, m, re))
        return SERVER_UNKNOWN;
    if (m[1].matched)
        return SERVER_IPV4;
    if (m[2].matched)
        return SERVER_IPV6;
    return m[3].matched ? SERVER_HOST : SERVER_UNKNOWN;
}

bool StreamingURLParser::parseURL(const std::string& url) {
    static const std::regex urlRe(REGEX_URL_VALID_RFC3986_RTMP, std::regex::icase | std::regex::ECMAScript);
    static const std::regex flashRe(REGEX_EXTRACT_FLASHVER, std::regex::icase | std::regex::ECMAScript);
    clear();
    mUrl = url;
    std::smatch m;
    if (std::regex_match(url, m, urlRe)) {
        mRtmpUrlWithKey = m[1].str();
        mServer = m[2].str();
        if (m[3].matched)
            mPort = m[3].str();
        mStreamKey = m[4].str();
        mRtmpUrl = mRtmpUrlWithKey.substr(0, mRtmpUrlWithKey.size() - mStreamKey.size() - 1);
        if (m[5].matched)
            mAddKey = m[5].str();

        mType = serverNameType(mServer);
        if (mType > SERVER_UNKNOWN) {
            if (mType == SERVER_IPV6)
                mServer = mServer.substr(1, mServer.size() - 2);
            mValid = true;
        }
        if (mType == SERVER_HOST && !mOutsideDomain.empty()) {
            const std::regex outside(".*\\." + escaped(mOutsideDomain),
                                     std::regex::icase | std::regex::ECMAScript);
            mUstream = std::regex_match(mServer, outside);
        }
        std::smatch f;
        if (std::regex_match(mAddKey, f, flashRe))
            mFlashVer = f[1].str();
    }
    if (!mValid) {
        clear();
        mUrl = url;
    }
    return mValid;
}

void StreamingURLParser::getRtmpURLAndKey(std::string& url, std::string& key) const {
    url = mRtmpUrl;
    key = mStreamKey;
}

void StreamingURLParser::getServerName(std::string& name, int& type) const {
    name = mServer;
    type = mType;
}

void StreamingURLParser::getServerPort(std::string& port) const {
    port = mPort.empty() ? DEFAULT_RTMP_PORT : mPort;
}

bool StreamingURLParser::getAppNameFromRtmpURL(const std::string& url, std::string& app) {
    static const std::regex re(REGEX_GET_APP_NAME, std::regex::ECMAScript);
    std::smatch m;
    app.clear();
    if (!std::regex_match(url, m, re))
        return false;
    app = m[1].str();
    return true;
}
