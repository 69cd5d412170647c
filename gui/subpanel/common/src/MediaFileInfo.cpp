#include <subpanelcommon/MediaFileInfo.h>

#include <QString>

// QString's formatting keeps the "C" conventions whatever the locale ("29.97", never "29,97").
std::wstring MediaFileText::frameRate(int numerator, int denominator) {
    if (denominator == 0)
        return L"Not Recognize";
    return QString::asprintf("%.2f fps", static_cast<double>(numerator) / static_cast<double>(denominator))
        .toStdWString();
}

std::wstring MediaFileText::resolution(int width, int height) {
    return QString::asprintf("%d x %d", width, height).toStdWString();
}

std::wstring MediaFileText::samplingRate(int rate) {
    return QString::number(rate).toStdWString() + L"Hz";
}
