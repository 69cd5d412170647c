// Drop-frame arithmetic of the library's time code for the independent check in tc_dropframe_check.py:
// "calc h m s f n" prints the label n frames on; "drop h1 m1 h2 m2" prints the dropped numbers between.
#include "TIME_CODE.h"

#include <cstdio>
#include <cstring>

int main() {
    char op[16];
    while (scanf("%15s", op) == 1) {
        if (strcmp(op, "calc") == 0) {
            int h, m, s, f, n;
            if (scanf("%d %d %d %d %d", &h, &m, &s, &f, &n) != 5)
                return 2;
            TIME_CODE t{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m),
                        static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(f)};
            TIME_CODE out{};
            t.calc(&out, n, 30, 1);
            printf("%d %d %d %d\n", out.hours, out.minutes, out.seconds, out.frames);
        } else if (strcmp(op, "drop") == 0) {
            int h1, m1, h2, m2;
            if (scanf("%d %d %d %d", &h1, &m1, &h2, &m2) != 4)
                return 2;
            TIME_CODE a{static_cast<std::uint8_t>(h1), static_cast<std::uint8_t>(m1), 0, 0};
            TIME_CODE b{static_cast<std::uint8_t>(h2), static_cast<std::uint8_t>(m2), 0, 0};
            printf("%d\n", TIME_CODE::num_of_dropframe(a, b));
        } else {
            return 2;
        }
    }
    return 0;
}
