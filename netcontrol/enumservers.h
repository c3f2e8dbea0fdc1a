// The per-instance state of EnumServers: the browse list of the last fetch
// and the cursor into it.
#pragma once

#include "platform/net/servers.h"

#include <vector>

struct EnumServersState {
  std::vector<platform::net::ServerInfo100> batch;   // the browse list of the last fetch
  std::size_t cursor = 0;                            // next entry of the batch
  quint32 left = 0;                                  // entries of the batch not yet handed out
  quint32 remainingTotal = 0;                        // the platform's total, counted down per item

  void release() { *this = EnumServersState{}; }
};
