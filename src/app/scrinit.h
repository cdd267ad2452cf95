// Screen set-up: colour text mode, yellow on green, cleared, cursor home.
#pragma once

void scrinit();
