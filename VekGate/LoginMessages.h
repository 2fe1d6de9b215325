#pragma once
// What the login window tells the host window.
#include "HostMessages.h"
