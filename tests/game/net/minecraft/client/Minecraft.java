package net.minecraft.client;

/** The entry point of a legacy single-jar game. */
public final class Minecraft {
  public static void main(String[] args) throws Exception {
    brisklet.Recorder.record("legacy", args);
  }
}
