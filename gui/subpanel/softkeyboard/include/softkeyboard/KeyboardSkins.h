// Skin strings and picture paths of the key pad (folder, then the rest, pressed and disabled slices).
#pragma once

#define SKB_SKIN(prefix)                                                                                     \
    "SoftKeyBoard_Buttons:" prefix "_Rest_Left:" prefix "_Rest_Center:" prefix "_Rest_Right:" prefix         \
    "_Pressed_Left:" prefix "_Pressed_Center:" prefix "_Pressed_Right:" prefix "_Disabled_Left:" prefix      \
    "_Disabled_Center:" prefix "_Disabled_Right"

namespace skbskin {
constexpr const char* kText = SKB_SKIN("Text");
constexpr const char* kFunction = SKB_SKIN("Function");
constexpr const char* kEnter = SKB_SKIN("ENT_Function");
constexpr const char* kButton48 = SKB_SKIN("Button-48");
constexpr const char* kCapsLockOn =
    "SoftKeyBoard_Buttons:Selected_Rest_Left:Selected_Rest_Center:Selected_Rest_Right:Selected_Pressed_Left:"
    "Selected_Pressed_Center:Selected_Pressed_Right:Text_Disabled_Left:Text_Disabled_Center:Text_Disabled_"
    "Right";
} // namespace skbskin
