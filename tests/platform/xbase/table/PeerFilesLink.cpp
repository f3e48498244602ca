// The peer file readers, shared with the index tests beside this folder.
#include "../PeerFiles.cpp"
