// The return button at the top left of an option pane: a press area of 270 x 44 at (3, 2) that takes
// presses as far as 144 down (over the pane's title), and in it the 70 x 38 button with the return
// arrow, which only shows the press: touches and clicks go to the area.
#pragma once

class QString;
class QWidget;
class VXPushbutton;
class VXVidodWidget;

// Makes the area on pane and the button in it, with the button skin given; the area is given back in
// area. A caller that stacks the area under its title does so itself.
VXPushbutton* makePaneReturnButton(QWidget* pane, const QString& skin, VXVidodWidget*& area);
