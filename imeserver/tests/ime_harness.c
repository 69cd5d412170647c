/* The independent reference of the input-method tests: the same anthy and libhangul calls the
 * server's input methods make, straight from C, each result printed as UTF-8 in hexadecimal.
 *   ime_harness anthy <reading>   one line per candidate: conversions of the reading as one
 *                                 segment, then the predictions
 *   ime_harness hangul <keys>     one line per key: "<commit> <preedit>" (first character of each,
 *                                 "-" for none); a key "<" is Backspace, "!" is Escape */
#include <anthy/anthy.h>
#include <hangul.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void hex(const char* text) {
    if (!*text)
        fputs("-", stdout);
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p)
        printf("%02x", *p);
}

static void utf8(unsigned c, char out[5]) {
    memset(out, 0, 5);
    if (c < 0x80) {
        out[0] = (char)c;
    } else if (c < 0x800) {
        out[0] = (char)(0xC0 | (c >> 6));
        out[1] = (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out[0] = (char)(0xE0 | (c >> 12));
        out[1] = (char)(0x80 | ((c >> 6) & 0x3F));
        out[2] = (char)(0x80 | (c & 0x3F));
    } else {
        out[0] = (char)(0xF0 | (c >> 18));
        out[1] = (char)(0x80 | ((c >> 12) & 0x3F));
        out[2] = (char)(0x80 | ((c >> 6) & 0x3F));
        out[3] = (char)(0x80 | (c & 0x3F));
    }
}

static int run_anthy(const char* reading) {
    /* As the server does: anthy's folder under HOME, not under the account's home. */
    const char* home = getenv("HOME");
    if (home && *home)
        anthy_conf_override("HOME", home);
    if (anthy_init() != 0)
        return 2;
    anthy_context_t ac = anthy_create_context();
    if (!ac)
        return 2;
    anthy_context_set_encoding(ac, ANTHY_UTF8_ENCODING);
    anthy_reset_context(ac);
    anthy_set_string(ac, reading);
    struct anthy_conv_stat cs;
    for (int guard = 0; guard < 256 && anthy_get_stat(ac, &cs) == 0 && cs.nr_segment >= 2; ++guard)
        anthy_resize_segment(ac, 0, 1);
    if (anthy_get_stat(ac, &cs) == 0) {
        for (int s = 0; s < cs.nr_segment; ++s) {
            struct anthy_segment_stat ss;
            if (anthy_get_segment_stat(ac, s, &ss) != 0)
                continue;
            for (int i = 0; i < ss.nr_candidate; ++i) {
                int len = anthy_get_segment(ac, s, i, NULL, 0);
                if (len < 0)
                    continue;
                char* buf = calloc((size_t)len + 1, 1);
                if (anthy_get_segment(ac, s, i, buf, len + 1) >= 0) {
                    hex(buf);
                    putchar('\n');
                }
                free(buf);
            }
        }
    }
    struct anthy_prediction_stat ps;
    if (anthy_get_prediction_stat(ac, &ps) == 0) {
        for (int i = 0; i < ps.nr_prediction; ++i) {
            int len = anthy_get_prediction(ac, i, NULL, 0);
            if (len < 0)
                continue;
            char* buf = calloc((size_t)len + 1, 1);
            if (anthy_get_prediction(ac, i, buf, len + 1) >= 0) {
                hex(buf);
                putchar('\n');
            }
            free(buf);
        }
    }
    anthy_release_context(ac);
    return 0;
}

static int run_hangul(const char* keys) {
    HangulInputContext* hic = hangul_ic_new("2");
    if (!hic)
        return 2;
    for (const char* k = keys; *k; ++k) {
        if (*k == '<')
            hangul_ic_backspace(hic);
        else if (*k == '!')
            hangul_ic_reset(hic);
        else
            hangul_ic_process(hic, *k);
        char a[5], b[5];
        utf8(hangul_ic_get_commit_string(hic)[0], a);
        utf8(hangul_ic_get_preedit_string(hic)[0], b);
        hex(a);
        putchar(' ');
        hex(b);
        putchar('\n');
    }
    hangul_ic_delete(hic);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "anthy") == 0)
        return run_anthy(argv[2]);
    if (argc == 3 && strcmp(argv[1], "hangul") == 0)
        return run_hangul(argv[2]);
    fprintf(stderr, "usage: ime_harness anthy <reading> | hangul <keys>\n");
    return 2;
}
