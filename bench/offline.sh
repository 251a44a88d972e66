# Sourced by the benchmarks that start the program: OFFLINE holds the arguments that point its
# content host and remote configuration at a loopback port that refuses at once (9, discard),
# so that no start waits on, or is slowed by, the network.
OFFLINE=(--set cdn_host=http://127.0.0.1:9
  --set remote_config_url=http://127.0.0.1:9/remote-config.json)
