// The build-time painters' drawing of one skin-table row (see skindraw.h for the row's forms).
#include <skindraw/skindraw.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace skindraw {

namespace {

// Accepts exactly six hex digits and leaves *out untouched when the word is refused, so a failed
// read does not clobber a colour already stored in the row.
bool readColour(const QString& word, QColor* out) {
    bool ok = false;
    const uint v = word.toUInt(&ok, 16);
    // The length test matters as much as the conversion: "fff" converts without complaint but
    // would be read as 0x000fff, not as white.
    if (!ok || word.size() != 6)
        return false;
    *out = QColor::fromRgb(0xff000000u | v);
    // The alpha byte is forced to ff, so every colour read from a row is opaque.
    return true;
}

// The theme's size folders in the order they are tried: its line drawings (16, 22 and 32 pixels and
// the symbolic set) before the coloured larger pictures, whose shapes tint to a plain blob.
const int kSizes[] = {22, 32, 16, 0, 24, 48, 64};

void tint(QImage* image, const QColor& colour) {
    QPainter p(image);
    // SourceIn keeps the alpha already in the image and replaces its colour, so the antialiased
    // edges of a shape survive. Anything else painted in the image beforehand is recoloured too,
    // so only the bare shape may be in it.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image->rect(), colour);
}

} // namespace

// Splits one line at white space. Quotes group characters without being kept, and may start inside
// a word: a"b c"d gives the one word ab cd. There is no escape for a quote, and an unclosed one
// runs to the end of the line.
QStringList words(const QString& line) {
    QStringList out;
    QString word;
    bool quoted = false, inWord = false;
    for (const QChar c : line) {
        // A semicolon outside quotes ends the line even in the middle of a word; the word gathered
        // so far is still emitted after the loop.
        if (!quoted && c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // Marking the word as begun at the quote itself lets "" yield an empty word, which
            // would otherwise vanish and shift the positions parse() relies on.
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        out << word;
    return out;
}

// Turns the words of a row into *row, which is reset first. On false, *error holds the reason and
// *row may be half filled, so it must not be drawn.
bool parse(const QStringList& w, Row* row, QString* error) {
    *row = Row();
    if (w.size() < 4) {
        *error = QStringLiteral("expected <path> <width> <height> <rrggbb|none> [kind ...]");
        return false;
    }
    bool okW = false, okH = false;
    row->path = w[0];
    row->width = w[1].toInt(&okW);
    row->height = w[2].toInt(&okH);
    if (!okW || !okH || row->width <= 0 || row->height <= 0 || row->path.contains(QLatin1String(".."))) {
        *error = QStringLiteral("bad path or size");
        return false;
    }
    // The word none leaves the colour as Row() set it; the kinds that cannot do without a colour
    // test isValid() further down.
    if (w[3] != QLatin1String("none") && !readColour(w[3], &row->colour)) {
        *error = QStringLiteral("bad colour %1").arg(w[3]);
        return false;
    }
    row->kind = w.size() > 4 ? w[4] : QStringLiteral("flat");
    // Words 0 to 3 are the fixed fields and word 4 is the kind, so options start at 5. Both
    // lambdas below work from this shared index.
    int i = 5;
    auto need = [&](int n) { return i + n <= w.size(); };
    // Takes the next word even when it is not a number, moving i on. value() gives an empty string
    // past the end, so a missing word fails the conversion instead of reading out of range.
    auto number = [&](int* out) {
        bool ok = false;
        *out = w.value(i++).toInt(&ok);
        return ok;
    };
    if (row->kind == QLatin1String("flat"))
        return w.size() <= 5 || (*error = QStringLiteral("a flat row takes no options"), false);
    if (row->kind == QLatin1String("hue")) {
        if (!row->colour.isValid() || w.size() != 5) {
            *error = QStringLiteral("expected <rrggbb> hue");
            return false;
        }
        return true;
    }
    if (row->kind == QLatin1String("checker")) {
        // The exact word count is checked before w[5] is touched. That word is read directly, so i
        // is moved to 6 by hand before number() takes the cell size, which must be positive
        // because draw() divides by it.
        if (!row->colour.isValid() || w.size() != 7 || !readColour(w[5], &row->second) ||
            (i = 6, !number(&row->cell)) || row->cell <= 0) {
            *error = QStringLiteral("expected <rrggbb> checker <rrggbb> <n>");
            return false;
        }
        return true;
    }
    if (row->kind == QLatin1String("box")) {
        // An outline of the given width in the colour, on a clear ground or on the given fill.
        if (!row->colour.isValid() || !need(1) || !number(&row->cell) || row->cell <= 0 ||
            (i < w.size() &&
             !(w[i] == QLatin1String("on") && i + 2 == w.size() && readColour(w[i + 1], &row->ground)))) {
            *error = QStringLiteral("expected <rrggbb> box <n> [on <rrggbb>]");
            return false;
        }
        return true;
    }
    if (row->kind != QLatin1String("icon") && row->kind != QLatin1String("text")) {
        *error = QStringLiteral("unknown kind %1").arg(row->kind);
        return false;
    }
    if (!row->colour.isValid() || !need(1) || w[i].isEmpty()) {
        *error = QStringLiteral("expected <rrggbb> %1 <name>").arg(row->kind);
        return false;
    }
    row->name = w[i++];
    // A row is a single line, so a line break in a label is written as a backslash and an n, and
    // becomes a real newline here for draw() to split on.
    if (row->kind == QLatin1String("text"))
        row->name.replace(QLatin1String("\\n"), QLatin1String("\n"));
    if (row->kind == QLatin1String("icon")) {
        const int at = row->name.indexOf(QLatin1Char('@'));
        // A name such as save@22 becomes name save with icon size 22. An @ in first position is
        // left as part of the name.
        if (at > 0) {
            bool ok = false;
            row->iconSize = row->name.mid(at + 1).toInt(&ok);
            row->name.truncate(at);
            if (!ok) {
                *error = QStringLiteral("bad icon size");
                return false;
            }
        }
    }
    const bool text = row->kind == QLatin1String("text");
    // Options may come in any order, and a repeated one overrides the earlier. Conditions do the
    // reading as they are tested: number() writes straight into the row for px and narrow, hence
    // their empty bodies. When an argument is bad, no later branch matches the same word, so the
    // chain ends in the error.
    while (i < w.size()) {
        const QString option = w[i++];
        int x = 0, y = 0, bw = 0, bh = 0;
        if (option == QLatin1String("on") && need(1) && readColour(w[i], &row->ground)) {
            // readColour() only looks at the word, unlike number(), so the index has to be moved
            // past it here.
            ++i;
        } else if (option == QLatin1String("in") && need(4) && number(&x) && number(&y) && number(&bw) &&
                   number(&bh) && bw > 0 && bh > 0) {
            row->box = QRect(x, y, bw, bh);
        } else if (text && option == QLatin1String("inset") && need(1) && number(&x) && x >= 0) {
            row->inset = x;
        } else if (!text && option == QLatin1String("stretch")) {
            row->stretch = true;
        } else if (text && option == QLatin1String("px") && need(1) && number(&row->pixelSize) &&
                   row->pixelSize > 0) {
        } else if (text && option == QLatin1String("bold")) {
            row->bold = true;
        } else if (text && option == QLatin1String("narrow") && need(1) && number(&row->narrow) &&
                   row->narrow >= 50 && row->narrow <= 100) {
        } else if (text && option == QLatin1String("font") && need(1)) {
            row->family = w[i++];
        } else if (text && option == QLatin1String("shadow") && need(3) && number(&x) && number(&y) &&
                   readColour(w[i], &row->shadowColour)) {
            ++i;
            row->shadow = QPoint(x, y);
        } else {
            *error = QStringLiteral("bad option %1").arg(option);
            return false;
        }
    }
    return true;
}

// Looks for folder/context/size/name.svg and returns the first acceptable path, or an empty
// string. A positive size confines the search to that folder; otherwise the order depends on
// wanted, the side in pixels to be filled. Contexts are sorted by name, so the same theme gives
// the same choice.
QString iconFile(const QString& folder, const QString& name, int size, int wanted) {
    const QDir theme(folder);
    const QStringList contexts = theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QList<int> sizes;
    if (size > 0) {
        sizes << size;
    } else {
        for (int s : kSizes)
            sizes << s;
        // A small box first takes the smallest line drawing that is at least as large.
        if (wanted <= 16)
            sizes.move(sizes.indexOf(16), 0);
    }
    // Line drawings in the theme's text colour first: a picture shaded with gradients keeps only its
    // outline once tinted (a clock face turns into a disc).
    for (const bool lineDrawing : {true, false}) {
        // Size is the outer loop and context the inner, so a better size in a late context wins
        // over a worse size in an early one.
        for (int s : sizes) {
            // The entry 0 in the size list stands for the folder named symbolic.
            const QString sub = s == 0 ? QStringLiteral("symbolic") : QString::number(s);
            for (const QString& context : contexts) {
                for (const QString& file :
                     {name + QStringLiteral(".svg"), name + QStringLiteral("-symbolic.svg")}) {
                    const QString path =
                        theme.filePath(context + QLatin1Char('/') + sub + QLatin1Char('/') + file);
                    if (!QFileInfo::exists(path))
                        continue;
                    QFile svg(path);
                    // The first pass takes only files that can be read and do not mention
                    // Gradient; the second takes whatever exists, so a shaded picture is used only
                    // when no line drawing was found in any of the sizes.
                    if (!lineDrawing ||
                        (svg.open(QIODevice::ReadOnly) && !svg.readAll().contains("Gradient")))
                        return path;
                }
            }
        }
    }
    return QString();
}

// Paints one parsed row at its full size. A null image means failure, with the reason in *error.
QImage draw(const Row& row, const Theme& theme, QString* error) {
    QImage image(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(row.kind == QLatin1String("flat") && row.colour.isValid() ? row.colour
                                                                         : QColor(Qt::transparent));
    // An explicit box wins over the inset; without one, the content area is the whole image less
    // the inset on each side.
    const QRect box =
        !row.box.isEmpty() ? row.box : image.rect().adjusted(row.inset, row.inset, -row.inset, -row.inset);
    if (row.kind == QLatin1String("hue")) {
        QPainter p(&image);
        // Hue runs from 0 at the left to just under 1 at the right, so the starting hue is not
        // repeated: in a row 360 wide, column 90 has hue 0.25. Saturation and value come from the
        // row's colour.
        for (int x = 0; x < row.width; ++x)
            p.fillRect(
                x, 0, 1, row.height,
                QColor::fromHsvF(double(x) / row.width, row.colour.hsvSaturationF(), row.colour.valueF()));
    } else if (row.kind == QLatin1String("box")) {
        QPainter p(&image);
        if (row.ground.isValid())
            p.fillRect(image.rect(), row.ground);
        // The four bars overlap at the corners, which does no harm because they share one opaque
        // colour. They go on after the ground so that it cannot cover them.
        const int b = row.cell;
        p.fillRect(0, 0, row.width, b, row.colour);
        p.fillRect(0, row.height - b, row.width, b, row.colour);
        p.fillRect(0, 0, b, row.height, row.colour);
        p.fillRect(row.width - b, 0, b, row.height, row.colour);
    } else if (row.kind == QLatin1String("checker")) {
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width; ++x)
                image.setPixelColor(x, y, ((x / row.cell + y / row.cell) % 2) ? row.second : row.colour);
    } else if (row.kind == QLatin1String("icon")) {
        const int side = qMin(box.width(), box.height());
        QString file;
        int drawn = 0;
        if (row.iconSize == 0 && !row.stretch) {
            // The theme's line drawings are drawn on their pixel grid: at a whole multiple of their own
            // size their one-pixel strokes stay solid, where a free scale would blur them to grey.
            for (int s : {32, 22, 16}) {
                const QString f = iconFile(theme.iconFolder, row.name, s, side);
                if (f.isEmpty() || !f.contains(QStringLiteral("/%1/").arg(s)))
                    continue;
                QFile svg(f);
                // iconFile() falls back to a shaded picture when the folder has no line drawing,
                // so its result is tested again before being used for whole-multiple drawing.
                if (!svg.open(QIODevice::ReadOnly) || svg.readAll().contains("Gradient"))
                    continue;
                // The largest multiple that fits wins, and a tie keeps the earlier, more detailed
                // size. For a side of 48 the candidates give 32, 44 and 48, so the 16 drawing is
                // used three times over; for 64, both 32 and 16 reach 64 and the 32 one stays. A
                // side under 16 gives 0 for all three and leaves file empty.
                if ((side / s) * s > drawn) {
                    drawn = (side / s) * s;
                    file = f;
                }
            }
        }
        // Reached for a fixed icon size, for stretch, or when no line drawing fits. Here drawn is
        // still 0, so the picture is scaled freely to the box.
        if (file.isEmpty())
            file = iconFile(theme.iconFolder, row.name, row.iconSize, side);
        QSvgRenderer svg(file);
        if (file.isEmpty() || !svg.isValid()) {
            *error = QStringLiteral("no icon %1 in %2").arg(row.name, theme.iconFolder);
            return QImage();
        }
        QSizeF natural = svg.viewBoxF().size();
        if (natural.isEmpty())
            natural = svg.defaultSize();
        // Without stretch the proportions are kept: a 48 by 24 picture in a 32 by 32 box comes out
        // 32 by 16.
        const QSizeF fitted =
            drawn > 0 ? QSizeF(drawn, drawn)
                      : natural.scaled(box.size(), row.stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
        // Centring is rounded down to whole pixels, since a half-pixel offset would smear the
        // strokes that the whole multiple keeps sharp. A 44 pixel drawing in a 47 pixel box starts
        // 1 pixel in, not 1.5.
        const QRectF target(box.x() + std::floor((box.width() - fitted.width()) / 2),
                            box.y() + std::floor((box.height() - fitted.height()) / 2), fitted.width(),
                            fitted.height());
        // The icon gets its own clear layer because tint() would recolour the ground as well if
        // both were in one image. The inner scope ends its painter before tint() opens another on
        // the same layer.
        QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter p(&shape);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p, target);
        }
        tint(&shape, row.colour);
        QPainter p(&image);
        if (row.ground.isValid())
            p.fillRect(image.rect(), row.ground);
        p.drawImage(0, 0, shape);
    } else if (row.kind == QLatin1String("text")) {
        QPainter p(&image);
        // The ground fills the image less the inset, even when the in option places the text in a
        // different box.
        const QRect badge = image.rect().adjusted(row.inset, row.inset, -row.inset, -row.inset);
        if (row.ground.isValid())
            p.fillRect(badge, row.ground);
        QFont font(row.family.isEmpty() ? theme.family : row.family);
        font.setBold(row.bold);
        if (row.narrow != 100)
            font.setStretch(row.narrow);
        font.setHintingPreference(QFont::PreferNoHinting);
        // Without a px option the first try is three quarters of the box height, so a 20 pixel box
        // starts at 15. A given px is also only a starting point and can be stepped down.
        int px = row.pixelSize > 0 ? row.pixelSize : qMax(6, box.height() * 3 / 4);
        const QStringList lines = row.name.split(QLatin1Char('\n'));
        for (;; --px) {
            font.setPixelSize(px);
            // A tag always shows its whole label: the size steps down until every line fits the box.
            const QFontMetrics m(font);
            int widest = 0;
            for (const QString& line : lines)
                widest = qMax(widest, m.horizontalAdvance(line));
            // Two pixels of width are held back as a margin, and the height test counts all lines.
            // The loop stops at 6 whether or not the text fits, which guarantees that it ends; a
            // given px below 6 is used unchanged.
            if (px <= 6 || (widest <= box.width() - 2 && m.height() * lines.size() <= box.height()))
                break;
        }
        p.setFont(font);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The shadow is drawn first, at its offset, so the label proper lies on top of it.
        if (row.shadowColour.isValid()) {
            p.setPen(row.shadowColour);
            p.drawText(box.translated(row.shadow), Qt::AlignCenter, row.name);
        }
        p.setPen(row.colour);
        p.drawText(box, Qt::AlignCenter, row.name);
    } else if (row.kind != QLatin1String("flat")) {
        *error = QStringLiteral("unknown kind %1").arg(row.kind);
        // parse() refuses unknown kinds already, so this catches only a Row filled in some other
        // way.
        return QImage();
    }
    // Painting is done with premultiplied alpha, and the caller gets straight alpha. Each painter
    // on the image lives inside its own branch, so none is still active during the conversion.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace skindraw
