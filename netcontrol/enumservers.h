// The per-instance state of EnumServers (the browse-list cursor).
#pragma once

struct EnumServersState {
};
