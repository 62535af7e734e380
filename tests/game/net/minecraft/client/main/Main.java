package net.minecraft.client.main;

/** The entry point a version manifest names. */
public final class Main {
  public static void main(String[] args) throws Exception {
    brisklet.Recorder.record("manifest", args);
  }
}
