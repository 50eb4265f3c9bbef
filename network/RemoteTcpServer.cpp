/*
 * Hands each new connection's socket descriptor to the owner's ServerGetThread().
 */
#include "network/RemoteTcpServer.h"

#include "network/TRemoteControlled.h"

void RemoteTcpServer::incomingConnection(qintptr descriptor) { owner_.ServerGetThread(descriptor); }
