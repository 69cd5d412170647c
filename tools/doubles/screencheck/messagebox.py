"""Where the OK button of the main panel's message box stands on a grab of its 1920 x 1080 screen (numpy).

    point = ok_button(image)        # (x, y) to tap, or None while no message box is up

The box stands centred on the screen with its OK button (the rightmost, 128 x 48) 24 pixels in from its
right-hand edge. A box whose text runs to more than two lines grows by 28 pixels a line and its buttons
move down with it, so the button is looked for down a column of its left part, clear of its text: the
first run of the button's blue as high as a button (a few pixels either way: a picture's blue runs on)."""

import numpy

# A column through the rest button's left part, clear of its text ("Cancel" starts at x 1196) and of the
# darker left edge of its skin (x 1173 to 1181), and the stretch of that column searched: below
# the screen's centre (the top of the button of a two-line box is at 603) down to that of a box of ten
# lines (763), above the buttons of the other dialogs (the media dialog's Close at y 907 to 955).
COLUMN_X = 1186
TEXT_X = 1236
FROM_Y, TO_Y = 540, 800
BUTTON_RUN = (44, 52)


def is_button_blue(bgr):
    """The rest button's blue (blue, green, red of a grab as cv2 or ffmpeg's bgr24 gives it)."""
    b, g, r = (int(v) for v in bgr)
    return b > 150 and b > r + 40


def ok_button(image):
    """The centre of the message box's OK button on an image of the main panel's screen (rows, columns,
    blue-green-red), or None when no button's blue runs down the column."""
    column = numpy.asarray(image)[FROM_Y:min(TO_Y, len(image)), COLUMN_X]
    run = 0
    for i, pixel in enumerate(list(column) + [(0, 0, 0)]):
        if is_button_blue(pixel):
            run += 1
            continue
        if BUTTON_RUN[0] <= run <= BUTTON_RUN[1]:
            return TEXT_X, FROM_Y + i - run + run // 2
        run = 0
    return None
