// The currencies: definitions, the server's teller and the client's wallet.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterCurrencyTypes();
void RegisterCurrencyServer(ServerRegistry& server);

}  // namespace Tarnwick
