#pragma once
// Keys the app and the text field react to. The back key of a phone arrives as Escape.

enum class KeyCode {
  None,
  Escape,
  Backspace,
  Delete,
  Return,
  Tab,
  Space,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Home,
  End,
};
