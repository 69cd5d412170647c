// Stream URLs as they may appear in a log: the stream key, and any add key after it, replaced by
// "***". Used by every process that logs a streaming destination.
#pragma once

#include <string>

// "rtmp://host/app/KEY?x" -> "rtmp://host/app/***"; a URL without a path part -> "***"; "" stays "".
std::string maskStreamURL(const std::string& url);
// A log text with the first URL in it (a word holding "://") masked; the URL is taken to run to the
// end of the text, since an add key may follow it after a blank. A text without "://" is unchanged.
std::string maskURLsInText(const std::string& text);
