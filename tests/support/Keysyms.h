#pragma once

#include <QtGlobal>

// The X11 keysyms the tests type through XTest (X11/keysymdef.h).
constexpr quint32 spaceKeysym = 0x20;
constexpr quint32 tabKeysym = 0xff09;
constexpr quint32 returnKeysym = 0xff0d;
constexpr quint32 escapeKeysym = 0xff1b;
constexpr quint32 upKeysym = 0xff52;
constexpr quint32 downKeysym = 0xff54;
constexpr quint32 endKeysym = 0xff57;
constexpr quint32 shiftKeysym = 0xffe1;
constexpr quint32 controlKeysym = 0xffe3;
constexpr quint32 altKeysym = 0xffe9;
