// The process's start-up object and the string and path helpers the services share.
#pragma once

#include <QObject>

#include <string>

class MediaServiceMain : public QObject {
    Q_OBJECT
public:
    MediaServiceMain();
    // Prints its name and starts the system utility library; its result.
    int initialize();

    // Under the environment's locale; at most 1023 characters are converted.
    static std::wstring stringToWstring(const std::string& text);
    // Under the environment's locale; empty when the locale cannot convert the text.
    static std::string wstringToStringType(const std::wstring& text);
    // False, leaving prefix unchanged, when the installation prefix is not available.
    static bool getSystemQvPrefixPath(std::wstring& prefix);
};
