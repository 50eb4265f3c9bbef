/*
 * Hands accepted connections to the remote controller before any socket object exists.
 */
#include "network/remote/RemoteTcpServer.h"

#include "network/remote/TRemoteControlled.h"

void RemoteTcpServer::incomingConnection(qintptr descriptor) { owner_.ServerGetThread(descriptor); }
